// Resolves landed strikes: destroys every destructible thing in the zone not above the
// striker's level; a player striking something bigger is told to get bigger.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/HitPhraseView.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Weapon::Systems
{
    // Turns each AttackedTag into results for the entities listed in the striker's zone. Run takes
    // the striker's level and list, and Resolve either puts a DestroySignal on a target or, for a
    // player, shows the phrase. Nothing is destroyed here; the signal only names the destroyer.
    class WeaponAttackedProcessing final : public Ecs::IRunSystem
    {
        using Progression = ::Modules::Vardok::Progression::Components::Progression;
        Ecs::Filter<Ecs::Inc<Components::AttackedTag, Progression, Components::EntityInRange>>* _attacker = nullptr;
        Ecs::Filter<Ecs::Inc<UI::SceneComponents::HitPhraseView>>* _hitPhrase = nullptr;

    public:
        // The streak the phrase pop-up reads as "get bigger".
        static constexpr int GetBiggerStreak = -1;

        void Inject(Ecs::Injector& in) override { in(_attacker, _hitPhrase); }

        void Run() override
        {
            for (int i : *_attacker)
            {
                const Ecs::Entity attacker = _attacker->GetEntity(i);
                const int level = _attacker->Get2(i).Level;
                const Components::EntityInRange& range = _attacker->Get3(i);
                if (range.Refs)
                    for (const auto& ref : *range.Refs)
                        Resolve(attacker, level, ref);
                // Removed even when the list is missing or empty, so one landed strike is resolved
                // once and not again on the next run.
                attacker.Del<Components::AttackedTag>();
            }
        }

    private:
        void Resolve(Ecs::Entity attacker, int level, const Engine::Ptr<ViewHub::EntityRef>& ref)
        {
            if (!ref)
                return;
            const Ecs::Entity target = ref->Entity;
            // The zone can list the striker itself, which must not be hit. Has is also false for a
            // dead entity, so stale entries drop out here.
            if (target == attacker || !target.Has<Vardok::Components::DestructibleTag>())
                return;
            // A target without Progression counts as level 0.
            const int targetLevel = target.Has<Progression>() ? target.Get<Progression>().Level : 0;
            // Equal levels are enough: level 3 destroys level 3, while level 3 against level 4
            // leads to the phrase. Several strikers may signal one target, and the last one
            // resolved is kept as Destroyer.
            if (level >= targetLevel)
                target.Get<Vardok::Components::DestroySignal>().Destroyer = attacker;
            else if (attacker.Has<Player::Components::Player>() && attacker.Has<ViewHub::ObjectView>())
            {
                const Engine::Transform* transform = attacker.Get<ViewHub::ObjectView>().Transform;
                if (!transform)
                    return;
                const glm::vec3 position = transform->Position();
                for (int j : *_hitPhrase)
                    if (const auto& view = _hitPhrase->Get1(j).View)
                        view->Hitted(position, GetBiggerStreak);
            }
        }
    };
}
