// A small combat world for system tests: a pipeline, a scene, and tween, particle, clock and
// haptics services of the test's own; helpers that bind props and units to entities.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "ecs/Ecs.h"
#include "engine/core/Clock.h"
#include "engine/core/Haptics.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/PointsHolder.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionConfig.h"
#include "gameplay/progression/PropsTemplate.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/EntityInRange.h"
#include "support/Pipeline.h"
#include "utils/vibro/VibroSettings.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"
#include "view/hub/ViewElement.h"

namespace CombatTest
{
    using Modules::Vardok::Progression::Components::Progression;
    using ProgressionRow = Modules::Vardok::Progression::Data::Progression;
    using Modules::Vardok::Progression::Data::ProgressionConfig;
    using PlayerMarker = Modules::Vardok::Player::Components::Player;
    using EnemyMarker = Modules::Vardok::Enemy::Components::Enemy;
    using UnitMarker = Modules::Vardok::Unit::Components::Unit;
    using Modules::ViewHub::EntityRef;
    using Modules::ViewHub::ObjectView;
    using Modules::Vardok::Weapon::Components::EntityInRange;
    namespace Tags = Modules::Vardok::Components;

    // A level table: one row per (level, threshold, scale).
    inline std::shared_ptr<ProgressionConfig> Table(std::initializer_list<ProgressionRow> rows, float startPoints = 0.0f)
    {
        // Rows are stored in the order given, without sorting or checking, so callers list levels
        // from 0 upwards with rising thresholds. The result is shared so that systems and units
        // can hold the same table.
        auto config = std::make_shared<ProgressionConfig>();
        config->StartPoints = startPoints;
        config->ForNextLevel = rows;
        return config;
    }

    // Compares component by component with an absolute tolerance: 1.0 and 1.00005 match, 1.0 and
    // 1.001 do not, and one component out of range fails the whole vector.
    inline bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

    inline ProgressionRow Row(const char* level, float points, float scale = 1.0f) { return ProgressionRow{level, points, scale}; }

    // Gives a test an entity world, a scene and private engine services, which the constructor
    // publishes as the current ones and the destructor withdraws. Props and units are built as
    // scene objects, spawned onto entities and then read back through their ObjectView. Time moves
    // in two independent ways: the pipeline is stepped by the test, while tweens advance only
    // through StepTweens, so a test chooses when an animation started by a system progresses.
    class CombatFixture : public ::testing::Test
    {
    protected:
        CombatFixture()
        {
            Engine::Tweens::SetCurrent(&Tweens);
            Engine::ParticleSystems::SetCurrent(&Particles);
            Engine::Clock::SetCurrent(Clock);
            Engine::IHaptics::SetCurrent(Haptics);
            // The flag is global state, set here and again on teardown so that a test which turns
            // vibration off cannot silence the next one.
            Modules::VibroService::VibroSettings::VibroEnabled = true;
        }
        ~CombatFixture() override
        {
            // Order matters: entities hold references into scene objects, so the world goes first
            // and the scene second, both while the services are still current. Only then are the
            // current pointers cleared, before the members they refer to are destroyed.
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
            Engine::ParticleSystems::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
            Engine::IHaptics::SetCurrent(nullptr);
            Modules::VibroService::VibroSettings::VibroEnabled = true;
        }

        Ecs::World& World() { return Pipe.World; }

        // A prop bound through its template: PropsTemplate + PointsHolder.
        Ecs::Entity MakeProp(int level, glm::vec3 position = glm::vec3(0.0f), bool isBus = false)
        {
            Engine::GameObject& object = Scene.CreateObject("Prop");
            object.GetTransform().LocalPosition = position;
            auto& holder = object.AddComponent<Modules::Vardok::Progression::SceneComponents::PointsHolder>();
            // Level and bus flag must be set before Spawn below, which passes the holder's values
            // on to the entity.
            holder._level = level;
            holder._isBus = isBus;
            auto& element = object.AddComponent<Modules::Vardok::Progression::EntityTemplates::PropsTemplate>();
            // No asset is loaded here to fill the component list, so the holder is entered by
            // hand; Spawn works from this list.
            element._components = {Engine::PtrOf<Modules::ViewHub::ViewComponent>(&holder)};
            const Ecs::Entity entity = World().NewEntity();
            element.Spawn(entity, World());
            return entity;
        }

        // A fighting unit as its template leaves it, at a given level, with an empty zone.
        template <typename Marker>
        Ecs::Entity MakeUnit(int level, std::shared_ptr<ProgressionConfig> table = nullptr, float points = 0.0f)
        {
            Engine::GameObject& object = Scene.CreateObject("Unit");
            // Progression refers to this child, not to the root object, so growth by level can be
            // checked on the visual separately from the unit's own transform.
            Engine::GameObject& visual = object.CreateChild("Visual");
            auto& element = object.AddComponent<Modules::ViewHub::ViewElement>();
            const Ecs::Entity entity = World().NewEntity();
            element.Spawn(entity, World());
            entity.Get<Marker>();
            // Without a table the unit gets a single row, level 0 from 0 points, private to that
            // unit.
            entity.Get<UnitMarker>().ProgressionConfig = table ? table : Table({Row("0", 0.0f)});
            // Level and points are stored as given and need not agree: a unit made with level -100
            // and 12 points keeps that level until a system recalculates it.
            entity.Get<Progression>() = {points, level, 0.0f, 1.0f, visual.Self(), false};
            entity.Get<Tags::DestructibleTag>();
            entity.Get<Tags::DestroyFullTag>();
            // A fresh list for this unit; InZone pushes through this pointer, so a unit built in
            // another way needs one too.
            entity.Get<EntityInRange>().Refs = std::make_shared<EntityInRange::RefList>();
            return entity;
        }

        // Lists `target` in `unit`'s attack zone, as a trigger entry would.
        void InZone(Ecs::Entity unit, Ecs::Entity target)
        {
            // The zone holds references to scene components, not entities, so the target must
            // already be bound to an object carrying an EntityRef, as spawned props and units are.
            // Listing the same target twice produces two entries.
            auto* ref = target.Get<ObjectView>().SceneObject->GetComponent<EntityRef>();
            unit.Get<EntityInRange>().Refs->push_back(Engine::PtrOf(ref));
        }

        [[nodiscard]] static Engine::Transform& TransformOf(Ecs::Entity entity) { return *entity.Get<ObjectView>().Transform; }

        // Tweens advanced by `seconds` in frames of `dt`.
        void StepTweens(float seconds, float dt = 0.05f)
        {
            // The tolerance absorbs rounding in the summed time, which could otherwise add a
            // frame. With the default dt, 0.2 s gives 4 frames; a length that is no multiple of dt
            // rounds up, so 0.12 s gives 3 frames, 0.15 s in total.
            for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
                Tweens.Step(dt, dt);
        }

        [[nodiscard]] std::vector<Engine::HapticKind> Pulses() const
        {
            // Kinds come in call order and accumulate from the start of the test, so later
            // expectations must count earlier pulses as well.
            std::vector<Engine::HapticKind> kinds;
            for (const auto& call : Haptics->Calls())
                kinds.push_back(call.Kind);
            return kinds;
        }

        Engine::Tweens Tweens;
        Engine::ParticleSystems Particles;
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::HeadlessHaptics> Haptics = std::make_shared<Engine::HeadlessHaptics>();
        Engine::Scene Scene{"Combat"};
        // Declared last and therefore destroyed first, while the scene and services above still
        // exist.
        TestSupport::Pipeline Pipe;
    };
}
