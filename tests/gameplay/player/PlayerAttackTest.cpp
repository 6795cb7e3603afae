// One strike per release: disarmed at spawn, re-armed by moving the stick, never by
// holding it; the cool-down of the strike; when the strike lands and what it destroys.
#include "PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        // Gameplay is entered and the joystick exists before a test spawns its player, so the
        // first frame already has an input to read.
        class PlayerAttackTest : public PlayerFixture
        {
        protected:
            PlayerAttackTest()
            {
                EnterGameplay();
                Joystick = MakeJoystick();
            }

            // The input stays until the next call, so a release is a zero input followed by a
            // frame.
            void Hold(glm::vec2 input) { Joystick.Get<JoystickData>().Input = input; }

            Ecs::Entity Joystick;
        };

        TEST_F(PlayerAttackTest, ReleaseRightAfterSpawnDoesNotStrike)
        {
            const PlayerParts player = SpawnPlayer();
            // The stick rests at zero all this time. The tag marks the player as disarmed, which
            // keeps a resting stick from counting as a release.
            Frames(30);
            EXPECT_EQ(Strikes->Seen, 0);
            EXPECT_TRUE(player.Entity.Has<PlayerAttackedTag>());
        }

        TEST_F(PlayerAttackTest, HoldingTheStickNeverStrikesAndEachReleaseStrikesOnce)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();
            Hold({0.0f, 0.9f});
            Frames(120);
            EXPECT_EQ(Strikes->Seen, 0);
            EXPECT_FALSE(player.Entity.Has<PlayerAttackedTag>()) << "armed while held";

            Hold({0.0f, 0.0f});
            // Long enough for the strike to start and land; the count staying at 1 shows that a
            // stick left at rest does not strike again.
            Frames(120);
            EXPECT_EQ(Strikes->Seen, 1);
            EXPECT_EQ(Landings->Seen, 1);

            // A single frame of movement re-arms the player, because the cool-down has run out
            // during the 120 frames before.
            Hold({0.5f, 0.0f});
            Frame();
            Hold({0.0f, 0.0f});
            Frames(120);
            EXPECT_EQ(Strikes->Seen, 2);
        }

        TEST_F(PlayerAttackTest, StrikePutsTheStrikeLengthAndMarginOnThePlayerAndTheJoystick)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();
            Hold({0.5f, 0.0f});
            Frame();
            Hold({0.0f, 0.0f});
            Pipe.Step(0.0f);  // no countdown in this frame: the timers keep their start value
            const float cooldown = (HitSetup + HitFinish) * PercentOfOriginalSpeed + 0.05f;
            ASSERT_TRUE(player.Entity.Has<WaitTimer>());
            EXPECT_FLOAT_EQ(player.Entity.Get<WaitTimer>().RemainingTime, cooldown);
            // The joystick carries the same wait as the player, so input and strike are held back
            // for the same time.
            ASSERT_TRUE(Joystick.Has<WaitTimer>());
            EXPECT_FLOAT_EQ(Joystick.Get<WaitTimer>().RemainingTime, cooldown);
            EXPECT_TRUE(player.Entity.Has<PlayerAttackedTag>());
        }

        TEST_F(PlayerAttackTest, DuringTheCooldownNeitherReleaseNorPressDoesAnything)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();
            Hold({0.5f, 0.0f});
            Frame(0.05f);
            Hold({0.0f, 0.0f});
            Frame(0.05f);  // strikes; 0.65 s of cool-down
            ASSERT_EQ(Strikes->Seen, 1);
            const glm::vec3 at = player.Object->GetTransform().Position();
            // The press and the release take 8 frames of 0.05 s, or 0.4 s together, so both fall
            // inside the 0.65 s of cool-down.
            Hold({0.5f, 0.0f});
            Frames(4, 0.05f);
            Hold({0.0f, 0.0f});
            Frames(4, 0.05f);
            EXPECT_EQ(Strikes->Seen, 1);
            EXPECT_TRUE(player.Entity.Has<PlayerAttackedTag>()) << "the press did not re-arm";
            Hold({0.5f, 0.0f});
            // This brings the time since the strike frame to 0.5 s, still short of 0.65 s, so the
            // held stick must not move the player.
            Frames(2, 0.05f);
            EXPECT_EQ(player.Object->GetTransform().Position(), at) << "no step while striking";
            // Six more frames reach 0.8 s, past the cool-down, so the stick that is still held now
            // both moves the player and re-arms the strike.
            Frames(6, 0.05f);
            EXPECT_GT(player.Object->GetTransform().Position().x, at.x);
            EXPECT_FALSE(player.Entity.Has<PlayerAttackedTag>());
        }

        TEST_F(PlayerAttackTest, StrikeLandsAfterTheExtraHoldAndTheScaledFinishAndDestroysWhatIsNotBigger)
        {
            const PlayerParts player = SpawnPlayer();
            const Ecs::Entity small = MakeTarget(1);
            const Ecs::Entity big = MakeTarget(3, {1.0f, GroundY, 2.0f});
            // Both targets are put in the zone, so the level alone decides which one is destroyed.
            InZone(player, small);
            InZone(player, big);
            // A power of two is exact in binary floating point, so adding it up in elapsed brings
            // no rounding error into the bounds below.
            constexpr float dt = 1.0f / 32.0f;
            Frame(dt);
            Hold({0.5f, 0.0f});
            Frame(dt);
            Hold({0.0f, 0.0f});
            Frame(dt);  // the strike starts; its first tween step is this frame's
            ASSERT_EQ(Strikes->Seen, 1);

            const float landing = AdditionalAttackWaitTime + HitFinish * PercentOfOriginalSpeed;
            // Starts at one step and not at zero, because the frame that began the strike has
            // already advanced its tween.
            float elapsed = dt;
            // The limit of 2 seconds turns a strike that never lands into a failed check instead
            // of an endless loop.
            while (!player.Entity.Has<V::Weapon::Components::AttackedTag>() && elapsed < 2.0f)
            {
                Frame(dt);
                elapsed += dt;
            }
            EXPECT_GE(elapsed, landing);
            // The landing must be seen in the first frame that reaches its time, so the allowed
            // window is one step wide.
            EXPECT_LT(elapsed, landing + dt);
            EXPECT_TRUE(small.Has<Tags::DestructibleTag>()) << "resolved by the next run";

            Frame(dt);
            EXPECT_FALSE(small.Has<Tags::DestructibleTag>()) << "level 1 is not above level 1";
            // Level 3 is above the player's level 1, so this target survives the same strike.
            EXPECT_TRUE(big.Has<Tags::DestructibleTag>());
            EXPECT_FALSE(player.Entity.Has<V::Weapon::Components::AttackedTag>());
            EXPECT_GT(player.Entity.Get<Progression>().Points, 0.0f) << "the prop's price was paid";
        }
    }
}
