// Shared fixture for the crowd: its own asset database (the game's assets, every type
// registered), scenes, collision and navigation worlds, a ground at the level height with
// its navigation-mesh entity, and a pipeline to put the systems under test in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Haptics.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "flow/states/StateFactory.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/crowd/CrowdTypes.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/GameplayAssetTypes.h"
#include "support/Pipeline.h"
#include "utils/vibro/VibroSettings.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"

namespace CrowdTest
{
    using Modules::Vardok::Components::NavMeshData;
    using Modules::Vardok::Crowd::Components::CrowdUnit;
    using Modules::Vardok::Crowd::Data::CrowdConfig;
    using Modules::ViewHub::ObjectView;

    // The level ground height of the game's content.
    constexpr float GroundY = 9.23f;
    constexpr const char* TemplatePath = "templates/units/crowd_unit.json";
    constexpr const char* ConfigPath = "configs/crowd/CrowdConfig.json";

    struct CrowdFixture : ::testing::Test
    {
        Engine::AssetDatabase Assets;
        Engine::SceneManager Scenes{Assets};
        Engine::PhysicsWorld Physics;
        Engine::NavMeshWorld Nav;
        Engine::NavMeshWorld::ScopedCurrent CurrentNav{Nav};
        std::shared_ptr<Engine::HeadlessHaptics> Haptics = std::make_shared<Engine::HeadlessHaptics>();
        TestSupport::Pipeline Pipe;

        CrowdFixture()
        {
            Engine::AssetDatabase::SetCurrent(&Assets);
            Engine::SceneManager::SetCurrent(&Scenes);
            Engine::PhysicsWorld::SetCurrent(&Physics);
            Engine::IHaptics::SetCurrent(Haptics);
            RegisterGameplayAssetTypes(Assets.Types());
            Modules::Vardok::RegisterCrowdTypes(Assets.Types());
            Engine::Random::Seed(7);
            Modules::VibroService::VibroSettings::VibroEnabled = true;
            Pipe.OneFrame<Modules::EventGroup::StateEnter>();
        }
        ~CrowdFixture() override
        {
            Engine::IHaptics::SetCurrent(nullptr);
            Modules::VibroService::VibroSettings::VibroEnabled = true;
        }

        Engine::Scene& Scene() { return Scenes.ActiveScene(); }

        // A square walkable ground around the origin and the entity that samples it.
        Ecs::Entity Ground(float size)
        {
            Engine::GameObject& ground = Scene().CreateObject("ground");
            ground.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            ground.AddComponent<Engine::NavMeshSurface>().Size = {size, 0.0f, size};
            const Ecs::Entity entity = Pipe.World.NewEntity();
            entity.Get<NavMeshData>().Data = Nav.Triangulation();
            return entity;
        }

        // A living fighting unit standing at `position`, findable from its object.
        Ecs::Entity Fighter(const glm::vec3& position)
        {
            Engine::GameObject& object = Scene().CreateObject("fighter");
            object.GetTransform().LocalPosition = position;
            const Ecs::Entity entity = Pipe.World.NewEntity();
            entity.Get<Modules::Vardok::Unit::Components::Unit>();
            Bind(entity, object);
            return entity;
        }

        // A crowd unit made by hand (no template): an agent on the ground and its entity.
        Ecs::Entity Walker(const glm::vec3& position)
        {
            Engine::GameObject& object = Scene().CreateObject("walker");
            object.GetTransform().LocalPosition = position;
            Engine::NavMeshAgent& agent = object.AddComponent<Engine::NavMeshAgent>();
            const Ecs::Entity entity = Pipe.World.NewEntity();
            entity.Get<CrowdUnit>().Agent = Engine::PtrOf(&agent);
            Bind(entity, object);
            return entity;
        }

        static void Bind(Ecs::Entity entity, Engine::GameObject& object)
        {
            object.AddComponent<Modules::ViewHub::EntityRef>().Entity = entity;
            ObjectView& view = entity.Get<ObjectView>();
            view.SceneObject = object.Self();
            view.Transform = &object.GetTransform();
        }

        // The living crowd units, in filter order.
        std::vector<Ecs::Entity> Crowd()
        {
            auto& filter = Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<CrowdUnit>>>();
            std::vector<Ecs::Entity> out;
            for (int i = 0; i < filter.Count(); ++i)
                out.push_back(filter.GetEntity(i));
            return out;
        }

        static Engine::NavMeshAgent& AgentOf(Ecs::Entity crowd) { return *crowd.Get<CrowdUnit>().Agent; }
        static glm::vec3 PositionOf(Ecs::Entity entity) { return entity.Get<ObjectView>().Transform->Position(); }

        // Tuning for hand-made crowds: the template is the game's.
        std::shared_ptr<CrowdConfig> Config(int units, float runAwayRange = 5.0f, float changeTargetEverySec = 100.0f)
        {
            auto config = std::make_shared<CrowdConfig>();
            config->CrowdUnitTemplateRef = Assets.LoadTemplate(TemplatePath);
            config->NumberOfUnit = units;
            config->RunAwayRange = runAwayRange;
            config->ChangeTargetEverySec = changeTargetEverySec;
            config->MoveSpeed = 3.0f;
            config->MoveAcceleration = 12.0f;
            config->RotationSpeed = 540.0f;
            return config;
        }

        void EnterPlay() { Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(Pipe.World); }

        // One frame of the pipeline, then one navigation step of the same length.
        void Frame(float dt)
        {
            Pipe.Step(dt);
            Nav.Step(dt);
        }
    };
}
