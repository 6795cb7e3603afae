// Reading the game for the bot: ECS filters for the units and props, the scenes for buttons.
#include "app/bot/WorldSnapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/states/GameStates.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/FieldOfView.h"
#include "input/joystick/JoystickData.h"
#include "root/ecs/EcsStartup.h"
#include "ui/buttons/StateTransitionButton.h"
#include "ui/buttons/TTSButton.h"
#include "utils/timers/WaitTimer.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"

namespace App::Bot
{
    namespace
    {
        namespace States = Modules::EventGroup;
        using Modules::ViewHub::ObjectView;
        using Modules::Vardok::Components::DestructibleTag;
        using Modules::Vardok::Components::IgnoreTag;
        using Modules::Vardok::Progression::Components::Progression;
        using PlayerTag = Modules::Vardok::Player::Components::Player;
        using EnemyTag = Modules::Vardok::Enemy::Components::Enemy;
        using CrowdTag = Modules::Vardok::Crowd::Components::CrowdUnit;

        // True when some entity carries both GameState and the asked state; one component without
        // the other does not count.
        template <typename State>
        bool InState(Ecs::World& world)
        {
            return !world.GetFilter<Ecs::Filter<Ecs::Inc<States::GameState, State>>>().IsEmpty();
        }

        // The tests run in order and the first match wins. Any other state, or none at all, reads
        // as NextLevel, which sends the bot looking for a start button.
        GamePhase PhaseOf(Ecs::World& world)
        {
            if (InState<States::GamePlayState>(world))
                return GamePhase::Playing;
            if (InState<States::RoundCompletedState>(world))
                return GamePhase::Completed;
            if (InState<States::RoundFailedState>(world))
                return GamePhase::Failed;
            return GamePhase::NextLevel;
        }

        // Direction on the ground with unit length. A vector pointing straight up or down has
        // none, so +z is used.
        glm::vec3 Flat(glm::vec3 v)
        {
            v.y = 0.0f;
            const float length = glm::length(v);
            return length > 1e-5f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
        }

        // Half the ground footprint of an object's own collider (props are boxes, units capsules).
        float FootprintRadius(const Engine::GameObject& object)
        {
            const glm::vec3 scale = object.GetTransform().LossyScale();
            // The longer ground side counts: a box of 2 by 4 at scale 1.5 gives 0.5 * 6 = 3. The
            // absolute values keep a mirrored, negative scale from producing a negative radius.
            if (const auto* box = object.GetComponent<Engine::BoxCollider>())
                return 0.5f * std::max(std::abs(box->Size.x * scale.x), std::abs(box->Size.z * scale.z));
            if (const auto* capsule = object.GetComponentInChildren<Engine::CapsuleCollider>())
                return capsule->Radius * std::max(std::abs(scale.x), std::abs(scale.z));
            // Stands in for objects with neither collider.
            return 0.5f;
        }

        glm::vec2 CentreOf(const Engine::RectTransform& rect)
        {
            const Engine::PixelRect r = rect.ScreenRect();
            return {r.X + 0.5f * r.Width, r.Y + 0.5f * r.Height};
        }

        // Lists buttons by scene and then by root object. The order matters, because the bot
        // presses the first one of the kind it wants.
        void FindButtons(WorldSnapshot& snapshot)
        {
            Engine::SceneManager& scenes = Engine::SceneManager::Current();
            for (int i = 0; i < scenes.SceneCount(); ++i)
            {
                for (const auto& root : scenes.GetSceneAt(i).RootObjects())
                {
                    // Empty slots and hidden roots are passed over, so the bot does not press what
                    // is not on screen.
                    if (!root || !root->ActiveInHierarchy())
                        continue;
                    std::vector<Modules::Vardok::UI::SceneComponents::TTSButton*> starts;
                    root->GetComponentsInChildren(starts, false);
                    for (auto* start : starts)
                        if (auto* rect = start->Owner().GetComponent<Engine::RectTransform>())
                            snapshot.Buttons.push_back({CentreOf(*rect), true});
                    std::vector<Modules::Vardok::UI::SceneComponents::StateTransitionButton*> ends;
                    root->GetComponentsInChildren(ends, false);
                    for (auto* end : ends)
                    {
                        // The component only refers to its button, so the state and the rectangle
                        // are read from that button. One that is missing or not interactable is
                        // left out, and the bot waits until it appears in a later snapshot.
                        Engine::Button* button = end->_button.Get();
                        if (!button || !button->IsInteractable())
                            continue;
                        if (auto* rect = button->Owner().GetComponent<Engine::RectTransform>())
                            snapshot.Buttons.push_back({CentreOf(*rect), false});
                    }
                }
            }
        }
    }

    // Reads the world afresh on each call and fills only what the phase needs: buttons outside
    // play; stick, player and things during it. Consumers must therefore expect the rest to be
    // empty.
    WorldSnapshot WorldSnapshot::Take()
    {
        WorldSnapshot snapshot;
        const auto& roots = Modules::Root::ECS::EcsStartup::Running();
        // Without a running root or its world the snapshot goes back with its default values. The
        // empty test has to precede front().
        if (roots.empty() || !roots.front()->World())
            return snapshot;
        Ecs::World& world = *roots.front()->World();
        snapshot.Phase = PhaseOf(world);
        if (snapshot.Phase != GamePhase::Playing)
        {
            FindButtons(snapshot);
            return snapshot;
        }

        auto& sticks = world.GetFilter<Ecs::Filter<Ecs::Inc<Modules::Joystick::JoystickData>>>();
        // With no joystick entity StickCentre stays unset, and the bot then steers from its own
        // press position. The check also guards the read of entry 0.
        if (!sticks.IsEmpty())
        {
            const auto& data = sticks.Get1(0);
            snapshot.StickCentre = data.BodyPosition;
            snapshot.StickInput = data.Input;
        }

        // Collected from the player before the things are read, since each thing is looked up in
        // it below.
        std::vector<Ecs::Entity> inZone;
        // The numbered getters follow the order of the Inc list: here Get2 is the view and Get3
        // the progression. The filter for things lists them the other way round, so code cannot be
        // copied between the two loops unchanged.
        auto& players = world.GetFilter<Ecs::Filter<Ecs::Inc<PlayerTag, ObjectView, Progression>>>();
        for (int i : players)
        {
            const ObjectView& view = players.Get2(i);
            // A view whose object or transform is gone is skipped, as everything below reads from
            // them.
            if (!view.SceneObject || !view.Transform)
                continue;
            const Ecs::Entity entity = players.GetEntity(i);
            PlayerView player;
            player.Entity = entity;
            player.Position = view.Transform->Position();
            player.Forward = Flat(view.Transform->Forward());
            player.Level = players.Get3(i).Level;
            player.Scale = players.Get3(i).Scale;
            // A wait timer on the player's entity counts as busy. The bot then neither presses the
            // stick nor begins a strike.
            player.Busy = entity.Has<Modules::Utils::WaitTimer>();
            // The component, its list and each reference in it may be absent. Every level is
            // checked, and whatever is missing simply adds nothing to the zone.
            if (entity.Has<Modules::Vardok::Weapon::Components::EntityInRange>())
                if (const auto& refs = entity.Get<Modules::Vardok::Weapon::Components::EntityInRange>().Refs)
                    for (const auto& ref : *refs)
                        if (const auto* r = ref.Get())
                            inZone.push_back(r->Entity);
            snapshot.Player = player;
            // Only the first player with a usable view is taken. If there is none, Player stays
            // unset and inZone empty.
            break;
        }

        // Keeps destructible entities that have a level and a view, leaving out ignored ones and
        // the player, who would otherwise turn up as his own prey.
        auto& things = world.GetFilter<Ecs::Filter<Ecs::Inc<DestructibleTag, Progression, ObjectView>, Ecs::Exc<IgnoreTag, PlayerTag>>>();
        snapshot.Things.reserve(static_cast<std::size_t>(things.Count()));
        for (int i : things)
        {
            const ObjectView& view = things.Get3(i);
            if (!view.SceneObject || !view.Transform)
                continue;
            Thing thing;
            thing.Entity = things.GetEntity(i);
            // The enemy tag is tested first and wins if an entity also has the crowd tag. Whatever
            // has neither is a prop.
            thing.Kind = thing.Entity.Has<EnemyTag>()   ? ThingKind::Enemy
                         : thing.Entity.Has<CrowdTag>() ? ThingKind::Crowd
                                                        : ThingKind::Prop;
            thing.Position = view.Transform->Position();
            thing.Forward = Flat(view.Transform->Forward());
            thing.Radius = FootprintRadius(*view.SceneObject.Get());
            thing.Level = things.Get2(i).Level;
            // Reach is the zone's forward offset plus its radius: a zone 1.5 ahead with radius 2
            // reaches 3.5 from the enemy's origin. An enemy without a zone object keeps the
            // default.
            if (thing.Kind == ThingKind::Enemy)
                if (const auto* zone = thing.Entity.Get<EnemyTag>().Fov.Get())
                    thing.ZoneReach = zone->GetTransform().LocalPosition.z + zone->ViewRadius();
            // Matches by entity, so a thing counts as in the zone only if the player's own range
            // list names it.
            thing.InPlayerZone = std::find(inZone.begin(), inZone.end(), thing.Entity) != inZone.end();
            snapshot.Things.push_back(thing);
        }
        return snapshot;
    }
}
