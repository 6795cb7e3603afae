// Walking along the stick: the step length by scale, the dead zone, the navigation-mesh
// snap, facing the stick, and what stops the player from moving.
#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        using V::Player::Systems::PlayerInputProcessing;

        // Compares each axis on its own, so the difference must be below epsilon on all three.
        bool Near(const glm::vec3& a, const glm::vec3& b, float epsilon = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, epsilon)); }

        // The largest float whose square is not above `squared`, and the next one up.
        float RootAtMost(float squared)
        {
            float x = std::sqrt(squared);
            // The rounded root may square to slightly more than the limit; this walks down one
            // float at a time until it no longer does.
            while (x * x > squared)
                x = std::nextafter(x, 0.0f);
            // Then walks up while the next float still fits, which leaves the largest one that
            // does. Both loops step between 0 and 1, so `squared` has to lie below 1. For 0.1 the
            // result is about 0.3162.
            while (std::nextafter(x, 1.0f) * std::nextafter(x, 1.0f) <= squared)
                x = std::nextafter(x, 1.0f);
            return x;
        }

        // Steers a spawned player by writing the joystick's Input through Hold and compares its
        // position after a frame. Most tests run one frame right after the spawn, before they
        // touch the stick, so that the level changer has set the scale on which the step length
        // depends. The input stays in force until the next Hold, which is why cases that share a
        // world release the stick at their end.
        class PlayerMovementTest : public PlayerFixture
        {
        protected:
            PlayerMovementTest()
            {
                EnterGameplay();
                Joystick = MakeJoystick();
            }

            void Hold(glm::vec2 input) { Joystick.Get<JoystickData>().Input = input; }

            Ecs::Entity Joystick;
        };

        // Needs no world, as the factor is computed from the scale alone: a scale of 3 gives 1 +
        // (3 - 1) / 2 = 2, and scales below 1 still give 1.
        TEST(PlayerSpeedFactor, NeverDropsBelowOneAndGrowsHalfAsFastAsTheScale)
        {
            const struct
            {
                float Scale;
                float Factor;
            } cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.5f, 1.25f}, {2.0f, 1.5f}, {3.0f, 2.0f}};
            for (const auto& c : cases)
                EXPECT_FLOAT_EQ(PlayerInputProcessing::SpeedFactor(c.Scale), c.Factor) << "scale " << c.Scale;
        }

        TEST_F(PlayerMovementTest, DragMovesAlongTheStickOnTheGroundAndFacesIt)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();  // the level changer sets scale 1
            Hold({0.6f, 0.8f});
            Frame(0.1f);
            // The stick's y becomes the world's z. The input has length 1, so the step is 6 * 0.1
            // = 0.6 long: 0.36 along x and 0.48 along z.
            const glm::vec3 step = glm::vec3(0.6f, 0.0f, 0.8f) * Speed * 0.1f;
            EXPECT_TRUE(Near(player.Object->GetTransform().Position(), glm::vec3(0.0f, GroundY, 0.0f) + step));
            EXPECT_TRUE(Near(player.Object->GetTransform().Forward(), glm::vec3(0.6f, 0.0f, 0.8f)));
            EXPECT_TRUE(player.Animator->IsMoving());

            Hold({0.0f, 0.0f});
            Frame(0.1f);
            EXPECT_TRUE(Near(player.Object->GetTransform().Position(), glm::vec3(0.0f, GroundY, 0.0f) + step));
            EXPECT_FALSE(player.Animator->IsMoving());
        }

        TEST_F(PlayerMovementTest, StepGrowsWithTheScaleOfTheCurrentLevel)
        {
            const PlayerParts player = SpawnPlayer();
            // No signal is raised here, because the one from the spawn is still waiting for the
            // first frame.
            player.Entity.Get<Progression>().Points = 10.0f;  // level 2 of the table: scale 2.5
            Frame();
            ASSERT_FLOAT_EQ(player.Entity.Get<Progression>().Scale, 2.5f);
            Hold({1.0f, 0.0f});
            Frame(0.1f);
            // Scale 2.5 gives the factor 1 + 1.5 / 2 = 1.75, so the step is 0.6 * 1.75 = 1.05.
            EXPECT_NEAR(player.Object->GetTransform().Position().x, Speed * 0.1f * 1.75f, 1e-4f);
        }

        TEST_F(PlayerMovementTest, SquaredInputOfExactlyATenthStandsStillAndJustAboveMoves)
        {
            const struct
            {
                float Squared;
                bool Moves;
            } cases[] = {{0.1f, false}, {0.1001f, true}};
            for (const auto& c : cases)
            {
                const PlayerParts player = SpawnPlayer();
                Frame();
                // A plain square root could round to a value whose square lies just above 0.1 and
                // land on the wrong side of the limit.
                const float x = RootAtMost(c.Squared);
                ASSERT_LE(x * x, c.Squared);
                // With y at 0 the squared length is x * x alone.
                Hold({x, 0.0f});
                Frame(0.1f);
                EXPECT_EQ(player.Object->GetTransform().Position().x > 0.0f, c.Moves) << "squared length " << c.Squared;
                // Removes this case's player, so the next case again has a single one.
                player.Entity.Destroy();
                Hold({0.0f, 0.0f});
            }
        }

        TEST_F(PlayerMovementTest, StepNearTheMeshSnapsOntoItAtTheCurrentHeightAndFarOffKeepsTheRawStep)
        {
            // The walkable area of the 20 x 20 ground ends near x = 9.25 (the agent radius inside).
            const struct
            {
                const char* Name;
                // One frame adds 6 / 60 = 0.1: from 9.5 the step ends at 9.6, which is 0.35 past
                // the edge, and from 10.5 at 10.6, which is 1.35 past it.
                float StartX;
                bool Snaps;
            } cases[] = {{"ends 0.35 past the edge", 9.5f, true}, {"ends 1.35 past the edge", 10.5f, false}};
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.Name);
                // Half a unit above the ground, so a snap that also took over the mesh's height
                // would show in y.
                const float height = GroundY + 0.5f;
                const PlayerParts player = SpawnPlayer({c.StartX, height, 3.0f});
                Frame();
                Hold({1.0f, 0.0f});
                Frame(1.0f / 60.0f);
                const glm::vec3 position = player.Object->GetTransform().Position();
                EXPECT_FLOAT_EQ(position.y, height);
                EXPECT_NEAR(position.z, 3.0f, 0.05f);
                if (c.Snaps)
                {
                    // The tolerance is below 0.35, so the raw end of the step at 9.6 would fail
                    // here.
                    EXPECT_NEAR(position.x, 9.25f, 0.3f);
                }
                else
                {
                    EXPECT_FLOAT_EQ(position.x, c.StartX + Speed / 60.0f);
                }
                player.Entity.Destroy();
                Hold({0.0f, 0.0f});
            }
        }

        TEST_F(PlayerMovementTest, NothingMovesOutsideGameplayOrUnderACooldown)
        {
            const PlayerParts player = SpawnPlayer();
            Frame();
            player.Entity.Get<WaitTimer>().RemainingTime = 0.5f;
            Hold({1.0f, 0.0f});
            // Ten frames of 0.04 s use up 0.4 s and leave about 0.1 s on the timer.
            Frames(10, 0.04f);  // 0.4 s of cool-down left out
            EXPECT_FLOAT_EQ(player.Object->GetTransform().Position().x, 0.0f);
            EXPECT_FALSE(player.Animator->IsMoving());
            // The rest goes 0.1, 0.06, 0.02 and then below zero, so the timer runs out in the
            // third frame.
            Frames(3, 0.04f);  // the last of these removes the timer after the player was skipped
            EXPECT_FLOAT_EQ(player.Object->GetTransform().Position().x, 0.0f);
            Frame(0.04f);
            EXPECT_GT(player.Object->GetTransform().Position().x, 0.0f);

            // Removes the state entity that EnterGameplay made, while the stick is still held and
            // the cool-down is over, so only the missing state can stop the player.
            World().GetFilter<Ecs::Filter<Ecs::Inc<Modules::EventGroup::GameState>>>().GetEntity(0).Destroy();
            const float x = player.Object->GetTransform().Position().x;
            Frames(5);
            EXPECT_FLOAT_EQ(player.Object->GetTransform().Position().x, x);
        }
    }
}
