// The player's spawn state, the camera-shake strength by level, and its destruction.
#include "gameplay/effects/Puddle.h"

#include "PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        using Modules::Utils::CameraShake;
        using V::Player::Systems::OnPlayerLevelUp;

        // Enters gameplay and adds a joystick up front, but leaves the spawn to each test, because
        // several change the level table or the start points first. Levels are then driven by
        // writing Points and raising RecalculateLevelSignal, and destruction by raising
        // DestroySignal; one Frame carries out either.
        class PlayerLevelTest : public PlayerFixture
        {
        protected:
            PlayerLevelTest()
            {
                EnterGameplay();
                Joystick = MakeJoystick();
            }
            Ecs::Entity Joystick;
        };

        TEST_F(PlayerLevelTest, SpawnLeavesADisarmedPlayerWaitingForItsFirstLevel)
        {
            // Set before the spawn, which copies it into the player's points.
            Config->ProgressionConfig->StartPoints = 4.0f;
            const PlayerParts player = SpawnPlayer();
            const Ecs::Entity e = player.Entity;
            EXPECT_TRUE(e.Has<Tags::DestructibleTag>());
            EXPECT_TRUE(e.Has<Tags::DestroyFullTag>());
            EXPECT_TRUE(e.Has<PlayerAttackedTag>());
            EXPECT_TRUE(e.Has<V::Progression::Components::RecalculateLevelSignal>());
            EXPECT_EQ(e.Get<PlayerMarker>().Fov.Get(), player.Fov);
            EXPECT_EQ(e.Get<PlayerMarker>().Animator.Get(), player.Animator);
            EXPECT_EQ(e.Get<V::Unit::Components::Unit>().ProgressionConfig, Levels);
            EXPECT_EQ(e.Get<V::Weapon::Components::FOV>().Config, Weapon);
            EXPECT_EQ(player.Animator->OwnerEntity(), e);
            const Progression& p = e.Get<Progression>();
            EXPECT_FLOAT_EQ(p.Points, 4.0f);
            // The level before the first pass of the level changer. It matches no row of the
            // table, and the label shows -1 meanwhile.
            EXPECT_EQ(p.Level, -100);
            EXPECT_FLOAT_EQ(p.Scale, 1.0f);
            EXPECT_EQ(p.Visual.Get(), player.Visual);
            EXPECT_EQ(player.LevelText->Value, "-1");

            // The signal left by the spawn is handled here: 4 points lie between the 0 of level 1
            // and the 10 of level 2, so the player becomes level 1.
            Frame();
            EXPECT_EQ(e.Get<Progression>().Level, 1);
            EXPECT_EQ(player.LevelText->Value, "1");
            EXPECT_FLOAT_EQ(player.Fov->ViewRadius(), 2.0f) << "level 1's zone";
        }

        TEST_F(PlayerLevelTest, ShakeIsFeltOnlyAtLevelsSixAndSeven)
        {
            const struct
            {
                int Level;
                // The neighbours 5 and 8 are listed on purpose, to pin both ends of the range that
                // shakes.
                float Amplitude;
            } cases[] = {{1, 0.0f}, {5, 0.0f}, {6, 0.8f}, {7, 1.0f}, {8, 0.0f}, {12, 0.0f}};
            for (const auto& c : cases)
                EXPECT_FLOAT_EQ(OnPlayerLevelUp::ShakeAmplitude(c.Level), c.Amplitude) << "level " << c.Level;
        }

        TEST_F(PlayerLevelTest, LevelChangeSetsTheShakeStrengthAndAJumpPastSevenSilencesIt)
        {
            // Row numbers need not be consecutive. This table has no level 7, and its first row
            // makes the player start at level 5, where the shake is off.
            Levels->ForNextLevel = {{"5", 0.0f, 1.0f}, {"6", 10.0f, 1.2f}, {"8", 30.0f, 1.4f}};
            const PlayerParts player = SpawnPlayer();
            Frame();
            EXPECT_FLOAT_EQ(CameraShake::ImpulseAmplitude, 0.0f);
            player.Entity.Get<Progression>().Points = 10.0f;
            // Points are written directly here, so the signal has to be raised by hand for the
            // level to follow.
            player.Entity.Get<V::Progression::Components::RecalculateLevelSignal>();
            Frame();
            EXPECT_FLOAT_EQ(CameraShake::ImpulseAmplitude, 0.8f);

            // Without the row for 6 there is no step between 5 and 8, so 30 points cause one jump
            // over both shaking levels.
            Levels->ForNextLevel = {{"5", 0.0f, 1.0f}, {"8", 30.0f, 1.4f}};
            // Puts the player back to level 5 while the amplitude is still 0.8 from the step
            // before. The 0 expected below therefore proves that the jump resets the strength and
            // does not merely leave it alone.
            player.Entity.Get<Progression>() = {30.0f, 5, 0.0f, 1.0f, player.Visual->Self(), false};
            player.Entity.Get<V::Progression::Components::RecalculateLevelSignal>();
            Frame();
            EXPECT_EQ(player.Entity.Get<Progression>().Level, 8);
            EXPECT_FLOAT_EQ(CameraShake::ImpulseAmplitude, 0.0f);
        }

        TEST_F(PlayerLevelTest, DestroyedPlayerDiesOnceHidesItsZoneAndStopsPlaying)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();
            const Ecs::Entity killer = MakeTarget(5);
            player.Entity.Get<Tags::DestroySignal>().Destroyer = killer;
            Frame();
            EXPECT_FALSE(player.Entity.Has<PlayerMarker>());
            EXPECT_TRUE(player.Entity.IsAlive()) << "the entity and its object stay";
            EXPECT_FALSE(player.Fov->Owner().ActiveSelf());
            EXPECT_FALSE(player.Entity.Has<UnitProgressionUIView>());
            EXPECT_FALSE(player.Label->Owner().ActiveSelf());
            // Asks the world afresh at each call, so the second count at the end would show a
            // puddle added later.
            const auto puddles = [this] { return World().GetFilter<Ecs::Filter<Ecs::Inc<V::Unit::Components::Puddle>>>().Count(); };
            EXPECT_EQ(puddles(), 1);

            const glm::vec3 at = player.Object->GetTransform().Position();
            // Push and release the stick: five frames of 1/60 s at speed 6 would carry a living
            // player about 0.5 units.
            Joystick.Get<JoystickData>().Input = {1.0f, 0.0f};
            Frames(5);
            Joystick.Get<JoystickData>().Input = {0.0f, 0.0f};
            Frames(5);
            // Compared exactly, since nothing may write the position any more.
            EXPECT_EQ(player.Object->GetTransform().Position(), at);
            EXPECT_EQ(Strikes->Seen, 0);
            EXPECT_EQ(puddles(), 1) << "death effects played once";
        }
    }
}
