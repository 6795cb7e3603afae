// The gameplay camera and the player: the framing-body handles, the follow binding on a
// level spawn, and the camera distance and label scale by the player's scale.
#include <glm/gtc/epsilon.hpp>

#include "../player/PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        using Modules::CameraUtils::SwitchCameraTag;
        using Modules::CameraUtils::VirtualCamera;

        // Checks the camera side of the player through frames of the shared fixture. A registered
        // camera is given a body handle, a level-spawn signal leads to a switch request that makes
        // camera 1 live on the player, and the player's scale drives both the framing distance and
        // the label size. Tests change components or send a signal, run frames, and then read the
        // camera objects directly.
        class PlayerCameraTest : public PlayerFixture
        {
        protected:
            int Bodies() { return World().GetFilter<Ecs::Filter<Ecs::Inc<VirtualCameraBody>>>().Count(); }
            // The signal sits on an entity of its own and takes effect in the next frame.
            void AnnounceLevel() { World().NewEntity().Get<Modules::LevelSpawner::LevelSpawnedSignal>(); }
        };

        TEST_F(PlayerCameraTest, EveryRegisteredCameraGetsOneBodyHandleEmptyForOtherKinds)
        {
            Frame();
            ASSERT_EQ(Bodies(), 2);
            auto& bodies = World().GetFilter<Ecs::Filter<Ecs::Inc<VirtualCameraBody>>>();
            EXPECT_FALSE(bodies.Get1(0).Body) << "camera 0 has no framing body";
            EXPECT_EQ(bodies.Get1(1).Body.Get(), Framing);
            // Further frames must not add handles for cameras that already have one.
            Frames(3);
            EXPECT_EQ(Bodies(), 2) << "made once";
        }

        TEST_F(PlayerCameraTest, WithoutCamerasNoHandleIsMadeUntilOneIsRegistered)
        {
            // Index 1 is destroyed before index 0, so the first removal cannot shift the position
            // of the second.
            World().GetFilter<Ecs::Filter<Ecs::Inc<VirtualCamera>>>().GetEntity(1).Destroy();
            World().GetFilter<Ecs::Filter<Ecs::Inc<VirtualCamera>>>().GetEntity(0).Destroy();
            SpawnPlayer();
            Frames(3);
            EXPECT_EQ(Bodies(), 0);
            EXPECT_FLOAT_EQ(Framing->CameraDistance, 10.0f) << "the scaler has nothing to tween";

            // A camera that appears late is picked up in the following frame, so handles are not
            // limited to those present at startup.
            World().NewEntity().Get<VirtualCamera>() = {1, Engine::PtrOf(Gameplay)};
            Frame();
            EXPECT_EQ(Bodies(), 1);
        }

        TEST_F(PlayerCameraTest, LevelSpawnMakesCameraOneLiveFollowingThePlayerWithoutLookAt)
        {
            const PlayerParts player = SpawnPlayer();
            AnnounceLevel();
            Frame();
            EXPECT_TRUE(Gameplay->Enabled());
            EXPECT_EQ(Gameplay->Follow.Get(), player.Object);
            EXPECT_FALSE(Gameplay->LookAt);
            EXPECT_FALSE(Overview->Enabled());
            EXPECT_EQ(World().GetFilter<Ecs::Filter<Ecs::Inc<SwitchCameraTag>>>().Count(), 0) << "the request is consumed";

            // This frame lets the spawn signal pass. Follow is then cleared by hand: a binding
            // that ran on every frame would restore it, one made per level leaves it empty.
            Frame();
            Gameplay->Follow = nullptr;
            Frame();
            EXPECT_FALSE(Gameplay->Follow) << "no new request without a new level";
        }

        TEST_F(PlayerCameraTest, CameraDistanceFollowsTenPlusTenTimesThePlayersScale)
        {
            // Distance is 10 + 10 * scale: a scale of 2.5 gives 35. The cases share one player and
            // must ascend, because the check after the first frame expects the camera to be still
            // short of its target.
            const struct
            {
                float Points;
                float Scale;
                float Distance;
            } cases[] = {{0.0f, 1.0f, 20.0f}, {10.0f, 2.5f, 35.0f}, {30.0f, 3.0f, 40.0f}};
            const PlayerParts player = SpawnPlayer();
            for (const auto& c : cases)
            {
                player.Entity.Get<Progression>().Points = c.Points;
                player.Entity.Get<V::Progression::Components::RecalculateLevelSignal>();
                Frame(0.1f);
                EXPECT_LT(Framing->CameraDistance, c.Distance) << "tweened, not set";
                // Together with the frame above this makes 0.3 s, by which time the tween must
                // have arrived.
                Frames(2, 0.1f);
                EXPECT_FLOAT_EQ(Framing->CameraDistance, c.Distance) << "scale " << c.Scale;
                EXPECT_TRUE(glm::all(glm::epsilonEqual(player.Label->GetTransform().LocalScale, glm::vec3(c.Scale), 1e-5f)));
            }
        }

        TEST_F(PlayerCameraTest, EveryLabelTakesThePlayersScaleNotItsOwnUnits)
        {
            const PlayerParts player = SpawnPlayer();
            Engine::GameObject& other = Scene.CreateObject("EnemyLabel");
            auto& label = other.AddComponent<UnitProgressionUI>();
            // The label is bound to a new entity, not the player's, yet must end at 2.5, the
            // player's scale for 10 points.
            label.EntityInit(World().NewEntity(), World(), true);
            player.Entity.Get<Progression>().Points = 10.0f;
            Frames(3, 0.1f);
            EXPECT_TRUE(glm::all(glm::epsilonEqual(other.GetTransform().LocalScale, glm::vec3(2.5f), 1e-5f)));
        }
    }
}
