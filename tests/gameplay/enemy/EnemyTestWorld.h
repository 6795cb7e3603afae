// Shared fixture for the enemy tests: a pipeline, a scene, a navigation world and a tween
// scheduler made current, and helpers that put props, players and enemies down in a line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ecs/Ecs.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "flow/states/StateFactory.h"
#include "gameplay/CombatTypes.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/EnemyTypes.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/EntityInRange.h"
#include "levels/progress/ProgressionInfo.h"
#include "gameplay/GameplayAssetTypes.h"
#include "support/Pipeline.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"

namespace EnemyTest
{
    namespace Vardok = Modules::Vardok;
    using EnemyMarker = Vardok::Enemy::Components::Enemy;
    using PlayerMarker = Vardok::Player::Components::Player;
    using UnitMarker = Vardok::Unit::Components::Unit;
    using Progression = Vardok::Progression::Components::Progression;
    using Targeted = Vardok::Enemy::Components::Targeted;
    using Vardok::Components::DestructibleTag;
    using Vardok::Components::IgnoreTag;

    constexpr float Frame = 1.0f / 60.0f;

    // Every engine and game type, for databases made by tests.
    inline void RegisterTypes(Engine::TypeRegistry& types)
    {
        RegisterGameplayAssetTypes(types);
    }

    // An assets database made current while it lives: the game's own assets folder, or a
    // throw-away folder that a test writes configs and templates into.
    class TestAssets
    {
    public:
        // The throw-away folder. @warning Only inside a running test: it is named after it.
        TestAssets()
            : TestAssets(std::filesystem::temp_directory_path() /
                             ("vardok-enemy-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name()),
                         true)
        {
        }
        // The game's assets, read only.
        static std::unique_ptr<TestAssets> Game() { return std::unique_ptr<TestAssets>(new TestAssets(VARDOK_ASSETS_DIR, false)); }
        ~TestAssets()
        {
            Engine::AssetDatabase::SetCurrent(nullptr);
            // Only ever a folder of its own below the temporary directory.
            std::error_code ignored;
            if (_owned && _root.parent_path() == std::filesystem::temp_directory_path())
                std::filesystem::remove_all(_root, ignored);
        }
        TestAssets(const TestAssets&) = delete;
        TestAssets& operator=(const TestAssets&) = delete;

        void Write(const std::string& path, const nlohmann::json& json)
        {
            const std::filesystem::path file = _root / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << json.dump(2);
        }
        [[nodiscard]] Engine::AssetDatabase& Database() { return _assets; }

    private:
        TestAssets(std::filesystem::path root, bool owned) : _root(std::move(root)), _assets(_root.string()), _owned(owned)
        {
            if (_owned)
                std::filesystem::create_directories(_root);
            RegisterTypes(_assets.Types());
            Engine::AssetDatabase::SetCurrent(&_assets);
        }

        std::filesystem::path _root;
        Engine::AssetDatabase _assets;
        bool _owned;
    };

    // Everything a scenario needs; one per test, or one per row of a table.
    struct EnemyScene
    {
        Engine::Tweens tweens;
        Engine::NavMeshWorld nav;
        Engine::NavMeshWorld::ScopedCurrent navCurrent{nav};
        Engine::Scene scene{"enemy"};
        TestSupport::Pipeline pipe;
        std::shared_ptr<Vardok::Enemy::Data::EnemyConfig> config = std::make_shared<Vardok::Enemy::Data::EnemyConfig>();

        EnemyScene()
        {
            Engine::Tweens::SetCurrent(&tweens);
            Engine::Random::Seed(7);
            Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 5;
            config->NumberToIgnoreOtherAI = 2;
            config->DistanceToAgroOnPlayer = 10.0f;
            config->WeaponConfig = std::make_shared<Vardok::Weapon::Data::WeaponConfig>();
            config->WeaponConfig->ConfigForEachLevel = {{1.0f, 3.0f, 60.0f}};
        }
        ~EnemyScene() { Engine::Tweens::SetCurrent(nullptr); }
        EnemyScene(const EnemyScene&) = delete;
        EnemyScene& operator=(const EnemyScene&) = delete;

        // One game frame: the pipeline, then tweens, then the agents.
        void Frame(float dt = EnemyTest::Frame)
        {
            pipe.Step(dt);
            tweens.Step(dt, dt);
            nav.Step(dt);
        }
        void Play(float seconds, float dt = EnemyTest::Frame)
        {
            for (int i = 0, frames = static_cast<int>(seconds / dt + 0.5f); i < frames; ++i)
                Frame(dt);
        }

        template <typename State>
        Ecs::Entity Enter()
        {
            return Modules::EventGroup::StateFactory::CreateState<State>(pipe.World);
        }

        // A walkable ground of 60 x 60 at height 0 around the origin.
        void Ground()
        {
            Engine::GameObject& ground = scene.CreateObject("ground");
            ground.AddComponent<Engine::NavMeshSurface>().Size = {60.0f, 0.0f, 60.0f};
        }

        // An entity bound to a new scene object at `position`.
        Ecs::Entity Bound(const std::string& name, const glm::vec3& position)
        {
            Engine::GameObject& object = scene.CreateObject(name);
            object.GetTransform().LocalPosition = position;
            const Ecs::Entity entity = pipe.World.NewEntity();
            auto& view = entity.Get<Modules::ViewHub::ObjectView>();
            view.SceneObject = object.Self();
            view.Transform = &object.GetTransform();
            object.AddComponent<Modules::ViewHub::EntityRef>().Entity = entity;
            return entity;
        }

        Ecs::Entity Prop(const glm::vec3& position, int level)
        {
            const Ecs::Entity prop = Bound("prop", position);
            prop.Get<DestructibleTag>();
            prop.Get<Progression>().Level = level;
            return prop;
        }

        Ecs::Entity PlayerAt(const glm::vec3& position, int level, float points = 0.0f)
        {
            const Ecs::Entity player = Bound("player", position);
            player.Get<PlayerMarker>();
            player.Get<DestructibleTag>();
            player.Get<UnitMarker>();
            player.Get<Progression>() = {points, level, 0.0f, 1.0f, {}, false};
            return player;
        }

        // An enemy entity as the template leaves it, without the template's attack mark;
        // with an agent on its object when asked for (it then needs Ground()).
        Ecs::Entity EnemyAt(const glm::vec3& position, int level, bool withAgent = false, float points = 0.0f)
        {
            const Ecs::Entity enemy = Bound("enemy", position);
            EnemyMarker& marker = enemy.Get<EnemyMarker>();
            if (withAgent)
                marker.Agent = Engine::PtrOf(&enemy.Get<Modules::ViewHub::ObjectView>().SceneObject->AddComponent<Engine::NavMeshAgent>());
            enemy.Get<DestructibleTag>();
            enemy.Get<UnitMarker>();
            enemy.Get<Progression>() = {points, level, 0.0f, 1.0f, {}, false};
            enemy.Get<Vardok::Weapon::Components::EntityInRange>().Refs =
                std::make_shared<Vardok::Weapon::Components::EntityInRange::RefList>();
            return enemy;
        }

        static void Target(Ecs::Entity enemy, Ecs::Entity target, bool ignoreLevel = false)
        {
            enemy.Get<Targeted>() = {target.Get<Modules::ViewHub::ObjectView>().SceneObject, target, ignoreLevel};
        }
        // Puts `target` inside the enemy's attack zone, as its trigger would.
        static void InZone(Ecs::Entity enemy, Ecs::Entity target)
        {
            Engine::GameObject& object = *target.Get<Modules::ViewHub::ObjectView>().SceneObject;
            enemy.Get<Vardok::Weapon::Components::EntityInRange>().Refs->push_back(
                Engine::PtrOf(object.GetComponent<Modules::ViewHub::EntityRef>()));
        }
        [[nodiscard]] static Ecs::Entity TargetOf(Ecs::Entity enemy)
        {
            return enemy.Has<Targeted>() ? enemy.Get<Targeted>().TargetEntity : Ecs::Entity{};
        }
    };

    struct EnemyWorld : ::testing::Test, EnemyScene
    {
    };
}
