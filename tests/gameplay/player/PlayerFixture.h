// A small player world for system tests: the player's, camera's and label systems in their
// gameplay frame order with the combat systems they meet, a navigation mesh, a camera rig
// and services of the test's own; a player built in code like its template leaves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/camera/FramingBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Clock.h"
#include "engine/core/Haptics.h"
#include "engine/graphics/Camera.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/states/GameStates.h"
#include "flow/states/StateFactory.h"
#include "gameplay/camera/CameraDistanceScaler.h"
#include "gameplay/camera/CameraInit.h"
#include "gameplay/effects/DestructorEffector.h"
#include "gameplay/hud/HitPhraseUI.h"
#include "gameplay/hud/PlayerStreakUpdateSystem.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/hud/UnitUIDestructor.h"
#include "gameplay/hud/UpdateUnitProgressUISystem.h"
#include "gameplay/player/OnPlayerLevelUp.h"
#include "gameplay/player/PlayerAttackProcessing.h"
#include "gameplay/player/PlayerDestructor.h"
#include "gameplay/player/PlayerInputProcessing.h"
#include "gameplay/player/PlayerTemplate.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionPoints.h"
#include "gameplay/progression/LevelChanger.h"
#include "gameplay/progression/PointsHolderDestructor.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/weapon/FOVUpdater.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponFailedTracker.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "input/joystick/JoystickData.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "support/Pipeline.h"
#include "utils/cameras/CameraBindings.h"
#include "utils/cameras/CameraShake.h"
#include "utils/cameras/CameraSwitchSystem.h"
#include "utils/cameras/CamerasInitSystem.h"
#include "utils/timers/WaitTimerSystem.h"
#include "utils/vibro/VibroSettings.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"
#include "view/hub/ViewElement.h"

namespace PlayerTest
{
    namespace V = Modules::Vardok;
    using V::Progression::Components::Progression;
    using ProgressionRow = V::Progression::Data::Progression;
    using V::Progression::Data::ProgressionConfig;
    using PlayerMarker = V::Player::Components::Player;
    using V::Player::Components::PlayerAttackedTag;
    using V::Player::Components::VirtualCameraBody;
    using V::UI::SceneComponents::UnitProgressionUI;
    using V::UI::SceneComponents::UnitProgressionUIView;
    using V::Unit::SceneComponents::UnitAnimator;
    using V::Weapon::SceneComponents::FieldOfView;
    using Modules::Joystick::JoystickData;
    using Modules::Utils::WaitTimer;
    using Modules::ViewHub::ObjectView;
    namespace Tags = V::Components;

    // The one ground height that the ground object, the main camera, the default spawn positions
    // and DestructorEffector are all given. They have to agree, or players would start off the
    // navigation mesh.
    inline constexpr float GroundY = 9.23f;

    // Counts, in each run, the entities that carry T at its place in the frame.
    template <typename T>
    class SignalCounter final : public Ecs::IRunSystem
    {
        // Null until Inject has run, so the counter may only run in a pipeline that has been
        // initialised.
        Ecs::Filter<Ecs::Inc<T>>* _filter = nullptr;

    public:
        // A running total that is not reset between frames: an entity that carries T through three
        // runs adds 3. A test that wants the count for one stretch has to compare two readings.
        int Seen = 0;
        void Inject(Ecs::Injector& in) override { in(_filter); }
        void Run() override { Seen += _filter->Count(); }
    };

    // The parts of a player built in code, as the view hub leaves them after the spawn.
    struct PlayerParts
    {
        Ecs::Entity Entity;
        // The raw pointers here own nothing. They point into objects held by the fixture's scene
        // and are valid until those objects are destroyed.
        Engine::GameObject* Object = nullptr;
        Engine::GameObject* Visual = nullptr;
        UnitAnimator* Animator = nullptr;
        FieldOfView* Fov = nullptr;
        UnitProgressionUI* Label = nullptr;
        Engine::Text* LevelText = nullptr;
    };

    // Builds a complete world in the constructor and takes it down in the destructor, so each test
    // starts from the same state. Services are made current first, then the shared configuration
    // is filled, then the ground and camera rig are made, and last the pipeline, which takes
    // pointers to them, is built and initialised. A test enters gameplay, spawns a player, writes
    // components such as the joystick input or a signal, and calls Frame to let the systems react.
    // Strikes and Landings count what passed through the pipeline.
    class PlayerFixture : public ::testing::Test
    {
    protected:
        // Strike clips of 0.25 s and 0.5 s at 80 % speed with 0.3 s of extra hold: the strike
        // lands 0.7 s after it starts and takes 0.6 s in all.
        static constexpr float HitSetup = 0.25f;
        static constexpr float HitFinish = 0.5f;
        // Clip lengths are multiplied by this fraction: the whole strike takes (0.25 + 0.5) * 0.8
        // = 0.6 s, and the landing comes at 0.3 + 0.5 * 0.8 = 0.7 s.
        static constexpr float PercentOfOriginalSpeed = 0.8f;
        static constexpr float AdditionalAttackWaitTime = 0.3f;
        // Units per second at scale 1: a frame of 0.1 s moves the player by 0.6.
        static constexpr float Speed = 6.0f;

        PlayerFixture()
        {
            // The services are process-wide pointers to members of this fixture, so they are set
            // before a system or component that may ask for them is created. The navigation world
            // is current even earlier, through NavCurrent.
            Engine::Tweens::SetCurrent(&Tweens);
            Engine::ParticleSystems::SetCurrent(&Particles);
            Engine::Clock::SetCurrent(Clock);
            Engine::IHaptics::SetCurrent(Haptics);
            Engine::CameraImpulses::SetCurrent(&Impulses);
            // These three are statics that outlive a test. Setting them here makes the start state
            // independent of the test that ran before.
            Modules::VibroService::VibroSettings::VibroEnabled = true;
            Modules::Utils::CameraShake::ImpulseAmplitude = 0.0f;
            Modules::Utils::CameraShake::ImpulseSource = nullptr;

            // The clip names are the keys by which HitSetup and HitFinish refer to the controller
            // below, so a renamed clip has to be renamed there too.
            Controller->Clips = {{"Setup", HitSetup, {}, {}}, {"Finish", HitFinish, {}, {}}};
            Controller->States = {{"Idle", "", 1.0f, true}};
            // Called once both the clips and the states are filled in.
            Controller->Prepare();
            AnimatorConfig->PercentOfOriginalSpeed = PercentOfOriginalSpeed;
            AnimatorConfig->HitSetup = {Controller, "Setup"};
            AnimatorConfig->HitFinish = {Controller, "Finish"};
            // One row for each level of the table below. Level 1 uses the first row, whose second
            // value, 2.0, is the view radius that the spawn test expects after one frame.
            Weapon->ConfigForEachLevel = {{0.5f, 2.0f, 60.0f}, {0.5f, 2.5f, 64.0f}, {0.7f, 3.0f, 68.0f}};
            Weapon->AdditionalAttackWaitTime = AdditionalAttackWaitTime;
            // Each row holds the level, the points it starts at and the scale it gives: 4 points
            // mean level 1 at scale 1, and 10 points mean level 2 at scale 2.5. The first row
            // starts at 0, so a player without points still gets a level.
            Levels->ForNextLevel = {{"1", 0.0f, 1.0f}, {"2", 10.0f, 2.5f}, {"3", 30.0f, 3.0f}};
            Config->Speed = Speed;
            Config->WeaponConfig = Weapon;
            // The same table object also goes to the LevelChanger, so a test that edits Levels
            // changes what the spawn and the system see alike.
            Config->ProgressionConfig = Levels;
            Prices->PointsForEachLevel = {1.0f, 2.0f, 4.0f};

            GroundObject.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            // The surface is 20 by 20 around the origin, so the ground ends at 10 on each side and
            // the walkable area somewhat before that.
            GroundObject.AddComponent<Engine::NavMeshSurface>().Size = {20.0f, 0.0f, 20.0f};
            // Has to come before BuildPipeline, which hands Bindings to CamerasInitSystem; until
            // the rig is built that pointer is null.
            BuildCameraRig();
            BuildPipeline();
            Pipe.Init();
        }

        ~PlayerFixture() override
        {
            // Entities go first, then the scene objects they refer to, and only then the services,
            // so that clean-up code in either still finds a current service.
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
            Engine::ParticleSystems::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
            Engine::IHaptics::SetCurrent(nullptr);
            Engine::CameraImpulses::SetCurrent(nullptr);
            // Cleared again on the way out, because the impulse source would otherwise keep
            // referring to something from this test's scene.
            Modules::Utils::CameraShake::ImpulseAmplitude = 0.0f;
            Modules::Utils::CameraShake::ImpulseSource = nullptr;
        }

        Ecs::World& World() { return Pipe.World; }

        // The gameplay rows this world needs, in their order, then the camera utilities' group.
        void BuildPipeline()
        {
            Pipe.Add<V::Player::Systems::CameraInit>();
            Pipe.Add<V::Player::Systems::PlayerInputProcessing>(Config);
            Pipe.Add<V::Player::Systems::PlayerAttackProcessing>(Config);
            // Placed right after PlayerAttackProcessing, so it sees the strikes started in the
            // same frame. Put before it, the counter would run too early for them.
            Strikes = &Pipe.Add<SignalCounter<V::Weapon::Components::StartAttackSignal>>();
            Pipe.Add<V::Weapon::Systems::WeaponFailedTracker>();
            // AttackedTag is not among the one-frame components below, so an entity that still
            // carries it in the next frame is counted again.
            Landings = &Pipe.Add<SignalCounter<V::Weapon::Components::AttackedTag>>();
            Pipe.Add<V::Weapon::Systems::WeaponAttackedProcessing>();
            Pipe.Add<V::DestructorEffector>(GroundY);
            Pipe.Add<V::Progression::Systems::PointsHolderDestructor>(Prices);
            Pipe.Add<V::Player::Systems::PlayerDestructor>();
            Pipe.Add<V::UI::Systems::UnitUIDestructor>();
            // Runs ahead of the zone, level-up and label systems, so that they react to a new
            // level in the same frame. The spawn test relies on this: a single Frame brings level
            // 1, its zone radius and its label.
            Pipe.Add<V::Progression::Systems::LevelChanger<PlayerMarker>>(Levels);
            Pipe.Add<V::Player::Systems::CameraDistanceScaler>(10.0f, 10.0f);
            Pipe.Add<V::Weapon::Systems::FOVUpdater>();
            Pipe.Add<V::Player::Systems::OnPlayerLevelUp>();
            Pipe.Add<V::UI::Systems::UpdateUnitProgressUISystem>();
            Pipe.Add<V::UI::Systems::PlayerStreakUpdateSystem>();
            // Comes after the player systems, so in the frame that uses up a timer the player is
            // still skipped. It can move one frame later.
            Pipe.Add<Modules::Utils::WaitTimerSystem>();
            // Takes the bindings made by BuildCameraRig, with cameras 0 and 1 already listed.
            Pipe.Add<Modules::CameraUtils::CamerasInitSystem>(Engine::PtrOf(Bindings));
            Pipe.Add<Modules::CameraUtils::CameraSwitchSystem>();
            // Components registered here last for one frame. A signal that a test sets between
            // frames is seen by the next Frame and then gone, so it has to be set again for each
            // further change.
            Pipe.OneFrame<Modules::EventGroup::StateEnter>()
                .OneFrame<Tags::DestroySignal>()
                .OneFrame<V::Progression::Components::RecalculateLevelSignal>()
                .OneFrame<V::Progression::Components::LevelChangedSignal>()
                .OneFrame<V::Unit::Components::StompedSignal>()
                .OneFrame<V::Unit::Components::FailedSignal>()
                .OneFrame<V::Weapon::Components::StartAttackSignal>()
                .OneFrame<V::UI::Components::PlayerHittedSignal>()
                .OneFrame<Modules::LevelSpawner::LevelSpawnedSignal>();
        }

        // Camera 0 stands still; camera 1 has a framing body at distance 10.
        void BuildCameraRig()
        {
            Engine::GameObject& rig = Scene.CreateObject("CameraRig");
            Engine::GameObject& main = rig.CreateChild("MainCamera");
            // The camera stands 16 above the ground and 12 behind the origin, tilted 52 degrees
            // downwards.
            main.GetTransform().LocalPosition = {0.0f, GroundY + 16.0f, -12.0f};
            main.GetTransform().SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
            main.AddComponent<Engine::Camera>().TaggedMain = true;
            Overview = &rig.CreateChild("Overview").AddComponent<Engine::VirtualCamera>();
            Engine::GameObject& gameplay = rig.CreateChild("Gameplay");
            Gameplay = &gameplay.AddComponent<Engine::VirtualCamera>();
            // Added to the same object as the gameplay virtual camera, which is how the two belong
            // together.
            Framing = &gameplay.AddComponent<Engine::FramingBody>();
            Framing->CameraDistance = 10.0f;
            Bindings = &rig.AddComponent<Modules::CameraUtils::CameraBindings>();
            // The IDs match the authored rig in that the gameplay camera has ID 1.
            Bindings->Cameras = {{0, Engine::PtrOf(Overview)}, {1, Engine::PtrOf(Gameplay)}};
        }

        // The player as PlayerTemplate leaves it: spawned through the template's own step.
        PlayerParts SpawnPlayer(const glm::vec3& position = {0.0f, GroundY, 0.0f})
        {
            PlayerParts parts;
            Engine::GameObject& root = Scene.CreateObject("Player");
            root.GetTransform().LocalPosition = position;
            parts.Object = &root;
            parts.Visual = &root.CreateChild("Model");
            Engine::GameObject& zone = root.CreateChild("AttackZone");
            parts.Fov = &zone.AddComponent<FieldOfView>();
            parts.Fov->_isVisible = false;
            // The reference is taken here because the animator below needs a handle to this
            // particle system.
            auto& puddle = root.CreateChild("Puddle").AddComponent<Engine::ParticleSystem>();
            parts.Animator = &root.AddComponent<UnitAnimator>();
            parts.Animator->_config = AnimatorConfig;
            parts.Animator->_puddle = Engine::PtrOf(&puddle);
            Engine::GameObject& label = root.CreateChild("Label");
            parts.Label = &label.AddComponent<UnitProgressionUI>();
            parts.LevelText = &label.CreateChild("Level").AddComponent<Engine::Text>();
            parts.Label->_level = {Engine::PtrOf(parts.LevelText)};
            parts.Label->_fill = Engine::PtrOf(&label.CreateChild("Fill").AddComponent<Engine::Image>());

            auto& element = root.AddComponent<V::Player::EntityTemplates::PlayerTemplate>();
            // All fields of the template are filled before Spawn, which copies the links to the
            // entity: afterwards the marker holds this zone and this animator, and the unit holds
            // the level table from Config.
            element._playerConfig = Config;
            element._fov = Engine::PtrOf(parts.Fov);
            element._animator = Engine::PtrOf(parts.Animator);
            element._visual = parts.Visual->Self();
            // Only the zone and the label are listed as view components; the animator reaches the
            // template through its own field.
            element._components = {Engine::PtrOf<Modules::ViewHub::ViewComponent>(parts.Fov),
                                   Engine::PtrOf<Modules::ViewHub::ViewComponent>(parts.Label)};
            parts.Entity = World().NewEntity();
            // Spawning runs no system. The player has its start points and a pending
            // RecalculateLevelSignal, but gets its first level only in the next Frame.
            element.Spawn(parts.Entity, World());
            return parts;
        }

        // A destructible unit-like target bound to an object of its own, at a fixed level.
        Ecs::Entity MakeTarget(int level, const glm::vec3& position = {0.0f, GroundY, 2.0f})
        {
            Engine::GameObject& object = Scene.CreateObject("Target");
            object.GetTransform().LocalPosition = position;
            // A plain view element is enough: the target needs an object and an entity bound to
            // each other, but none of the player's parts.
            auto& element = object.AddComponent<Modules::ViewHub::ViewElement>();
            const Ecs::Entity entity = World().NewEntity();
            element.Spawn(entity, World());
            // Get adds the component when the entity lacks it, so the bare call serves to set the
            // tag.
            entity.Get<Tags::DestructibleTag>();
            // The level is written directly and no RecalculateLevelSignal is raised, so it stays
            // what the test asked for. The visual is null, as the target has no model child.
            entity.Get<Progression>() = {0.0f, level, 0.0f, 1.0f, nullptr, false};
            return entity;
        }

        // Lists `target` in the player's attack zone, as a trigger entry would.
        static void InZone(const PlayerParts& player, Ecs::Entity target)
        {
            // Works for entities that were spawned through a view element, as MakeTarget does; the
            // object has to carry an EntityRef for the zone to list.
            auto* ref = target.Get<ObjectView>().SceneObject->GetComponent<Modules::ViewHub::EntityRef>();
            // Writes to the zone's list directly, so no physics step is needed for the target to
            // be found.
            player.Fov->Refs()->push_back(Engine::PtrOf(ref));
        }

        // The joystick starts with default data; tests steer by writing its Input.
        Ecs::Entity MakeJoystick()
        {
            const Ecs::Entity entity = World().NewEntity();
            entity.Get<JoystickData>();
            return entity;
        }

        // Not called by the constructor. Until a test does so, no gameplay state exists and the
        // player does not move.
        void EnterGameplay() { Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(World()); }

        // One frame: the pipeline, then the tweens, as the frame loop runs them.
        void Frame(float dt = 1.0f / 60.0f)
        {
            Pipe.Step(dt);
            // Stepped after the systems, so a tween started during this frame already advances by
            // dt in the same frame.
            Tweens.Step(dt, dt);
        }
        // The time covered is count * dt: Frames(10, 0.04f) stands for 0.4 s.
        void Frames(int count, float dt = 1.0f / 60.0f)
        {
            for (int i = 0; i < count; ++i)
                Frame(dt);
        }

        // Expects an entity that was spawned through a view element, since the transform comes
        // from its ObjectView.
        static Engine::Transform& TransformOf(Ecs::Entity entity) { return *entity.Get<ObjectView>().Transform; }

        Engine::Tweens Tweens;
        Engine::ParticleSystems Particles;
        Engine::CameraImpulses Impulses;
        Engine::NavMeshWorld Nav;
        // Declared after Nav and before the scene, so the navigation world is current before the
        // first object is made and stays so until the scene is gone.
        Engine::NavMeshWorld::ScopedCurrent NavCurrent{Nav};
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::HeadlessHaptics> Haptics = std::make_shared<Engine::HeadlessHaptics>();
        std::shared_ptr<Engine::AnimatorController> Controller = std::make_shared<Engine::AnimatorController>();
        std::shared_ptr<V::Unit::Data::AnimatorConfig> AnimatorConfig = std::make_shared<V::Unit::Data::AnimatorConfig>();
        std::shared_ptr<V::Weapon::Data::WeaponConfig> Weapon = std::make_shared<V::Weapon::Data::WeaponConfig>();
        std::shared_ptr<ProgressionConfig> Levels = std::make_shared<ProgressionConfig>();
        // Shared with the input and attack systems, so a test can change a value after the
        // pipeline is built.
        std::shared_ptr<V::Player::Data::PlayerConfig> Config = std::make_shared<V::Player::Data::PlayerConfig>();
        std::shared_ptr<V::Progression::Data::DestructionPoints> Prices = std::make_shared<V::Progression::Data::DestructionPoints>();
        Engine::Scene Scene{"Player"};
        // Initialised from Scene, so it has to be declared after it.
        Engine::GameObject& GroundObject = Scene.CreateObject("Ground");
        Engine::VirtualCamera* Overview = nullptr;
        Engine::VirtualCamera* Gameplay = nullptr;
        Engine::FramingBody* Framing = nullptr;
        Modules::CameraUtils::CameraBindings* Bindings = nullptr;
        TestSupport::Pipeline Pipe;
        // Points to a system added to Pipe; set in BuildPipeline and valid as long as the
        // pipeline.
        SignalCounter<V::Weapon::Components::StartAttackSignal>* Strikes = nullptr;
        SignalCounter<V::Weapon::Components::AttackedTag>* Landings = nullptr;
    };
}
