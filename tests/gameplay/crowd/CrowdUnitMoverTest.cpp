// Steering of the crowd: first destinations, fleeing by direction, renewal on arrival and
// on timeout, and the check interval.
#include <cmath>
#include <utility>
#include <vector>

#include "CrowdFixture.h"
#include "gameplay/crowd/CrowdUnitMover.h"

namespace CrowdTest
{
    namespace
    {
        using Modules::Vardok::Crowd::Components::OnMove;
        using Modules::Vardok::Crowd::Systems::CrowdUnitMover;

        // Most tests step by 0.1 s, which is longer than this, so each of their frames after the
        // first is a check.
        constexpr float CheckDelta = 0.07f;

        // Runs the mover without spawner or effector. Tests place walkers and fighters themselves
        // and read the outcome from the agent's destination and from OnMove, which records when
        // that destination was chosen.
        struct CrowdMoverTest : CrowdFixture
        {
            void Start(std::shared_ptr<CrowdConfig> config)
            {
                Pipe.Add<CrowdUnitMover>(std::move(config), CheckDelta);
                Pipe.Init();
            }
            // The first frame runs at time 0, before any check is due; the second is the first check.
            void FirstCheck()
            {
                // The second step runs at 0.1 s, past the 0.07 s interval, so a check is due then.
                Pipe.Step(0.1f);
                Pipe.Step(0.1f);
            }
            static glm::vec3 At(float x, float z) { return {x, GroundY, z}; }
        };

        // Positions are on the ground plane: the second number of each pair is z, not height.
        struct FleeCase
        {
            const char* Name;
            glm::vec2 Crowd;
            std::vector<glm::vec2> Units;
            glm::vec2 Destination;  // x and z
        };

        // The destination is the unit vector from fighter to crowd unit times 10, measured from
        // the origin and not from the crowd unit.
        TEST_F(CrowdMoverTest, FleeDestinationIsTheDirectionFromTheUnitSeenFromTheOrigin)
        {
            // In the third case (-20, -20) minus (-20, -16) is (0, -4), which gives (0, -10). In
            // the fourth, the fighter at (3, 0) would give (10, 0), but (5, 2) comes later and
            // gives (0, -10); the one at (20, 0) is 15 away, beyond the range of 5, and has no
            // say.
            const FleeCase cases[] = {
                {"unit behind, near the origin", {5.0f, 0.0f}, {{3.0f, 0.0f}}, {10.0f, 0.0f}},
                {"same direction far from the origin", {30.0f, 0.0f}, {{28.0f, 0.0f}}, {10.0f, 0.0f}},
                {"unit ahead of the crowd unit", {-20.0f, -20.0f}, {{-20.0f, -16.0f}}, {0.0f, -10.0f}},
                {"the last unit in range decides", {5.0f, 0.0f}, {{3.0f, 0.0f}, {5.0f, 2.0f}, {20.0f, 0.0f}}, {0.0f, -10.0f}},
            };
            Ground(80.0f);
            Start(Config(0, 5.0f));
            // Uses up the frame at time 0, so the single step inside the loop is a check for each
            // case.
            Pipe.Step(0.1f);
            for (const FleeCase& c : cases)
            {
                SCOPED_TRACE(c.Name);
                const Ecs::Entity walker = Walker(At(c.Crowd.x, c.Crowd.y));
                std::vector<Ecs::Entity> units;
                for (const glm::vec2& u : c.Units)
                    units.push_back(Fighter(At(u.x, u.y)));
                Pipe.Step(0.1f);
                const glm::vec3 destination = AgentOf(walker).Destination();
                EXPECT_NEAR(destination.x, c.Destination.x, 0.05f);
                EXPECT_NEAR(destination.z, c.Destination.y, 0.05f);
                EXPECT_NEAR(destination.y, GroundY, 0.3f) << "snapped to the ground";
                // Walker and fighters are removed after each case, or the old fighters could come
                // into range of the next walker.
                walker.Destroy();
                for (Ecs::Entity u : units)
                    u.Destroy();
            }
        }

        TEST_F(CrowdMoverTest, OnlyUnitsCloserThanRunAwayRangeAreFled)
        {
            Ground(80.0f);
            Start(Config(0, 5.0f));
            // The two pairs stand more than 10 apart, so each walker can have only its own fighter
            // in range.
            const Ecs::Entity near = Walker(At(4.99f, 0.0f));
            const Ecs::Entity atRange = Walker(At(-5.0f, -10.0f));
            // Placed relative to the walker's actual position, so the distance is the intended one
            // even if the walker was shifted when it was put on the mesh.
            Fighter(PositionOf(near) - glm::vec3(4.99f, 0.0f, 0.0f));
            Fighter(PositionOf(atRange) - glm::vec3(5.0f, 0.0f, 0.0f));
            FirstCheck();
            EXPECT_NEAR(AgentOf(near).Destination().x, 10.0f, 0.05f);
            EXPECT_NEAR(AgentOf(near).Destination().z, 0.0f, 0.05f);
            const glm::vec3 kept = AgentOf(atRange).Destination();
            // Its fighter stands on the -x side, so a flight would have led to (10, 0) as well; a
            // destination elsewhere shows that the comparison with the range is strict.
            EXPECT_GT(glm::distance(glm::vec2(kept.x, kept.z), glm::vec2(10.0f, 0.0f)), 0.5f) << "exactly at the range: no flight";
            EXPECT_TRUE(AgentOf(atRange).HasPath()) << "its first random destination";
        }

        TEST_F(CrowdMoverTest, FirstDestinationIsRandomOnTheMeshAndMarksTheUnit)
        {
            Ground(40.0f);
            Start(Config(0));
            const Ecs::Entity a = Walker(At(0.0f, 0.0f));
            const Ecs::Entity b = Walker(At(2.0f, 2.0f));
            Pipe.Step(0.1f);
            EXPECT_FALSE(a.Has<OnMove>()) << "no check at time 0";
            Pipe.Step(0.1f);
            ASSERT_TRUE(a.Has<OnMove>());
            // TargetedTime is the game time of the check that chose the destination; the timeout
            // is counted from it.
            EXPECT_FLOAT_EQ(a.Get<OnMove>().TargetedTime, Pipe.Time.Time);
            EXPECT_TRUE(AgentOf(a).HasPath());
            EXPECT_TRUE(AgentOf(b).HasPath());
            // Both were steered in the same check, so each must have drawn its own random point.
            EXPECT_NE(AgentOf(a).Destination(), AgentOf(b).Destination());
        }

        TEST_F(CrowdMoverTest, DestinationKeptLongerThanChangeTargetEverySecIsReplacedAtTheNextCheck)
        {
            Ground(40.0f);
            // The limit of 0.45 s lies midway between two frame times, so rounding in the summed
            // 0.1 s steps cannot tip the result.
            Start(Config(0, 5.0f, 0.45f));
            const Ecs::Entity walker = Walker(At(0.0f, 0.0f));
            FirstCheck();
            const float first = Pipe.Time.Time;
            const glm::vec3 destination = AgentOf(walker).Destination();
            // Chosen at 0.1 s, the destination is 0.1 to 0.4 s old in these four frames and must
            // be kept. The step after the loop makes it 0.5 s old.
            for (int frame = 0; frame < 4; ++frame)
            {
                Pipe.Step(0.1f);
                ASSERT_FLOAT_EQ(walker.Get<OnMove>().TargetedTime, first) << "kept at " << Pipe.Time.Time;
            }
            Pipe.Step(0.1f);
            EXPECT_FLOAT_EQ(walker.Get<OnMove>().TargetedTime, Pipe.Time.Time) << "0.5 s kept: more than 0.45";
            EXPECT_NE(AgentOf(walker).Destination(), destination);
        }

        TEST_F(CrowdMoverTest, ArrivedUnitGetsANewRandomDestination)
        {
            Ground(40.0f);
            Start(Config(0));
            const Ecs::Entity walker = Walker(At(0.0f, 0.0f));
            AgentOf(walker).StoppingDistance = 0.5f;
            FirstCheck();
            const glm::vec3 first = AgentOf(walker).Destination();
            // Standing where it was sent: the path is shorter than the stopping distance.
            ASSERT_TRUE(AgentOf(walker).Warp(first));
            ASSERT_TRUE(AgentOf(walker).SetDestination(first + glm::vec3(0.2f, 0.0f, 0.0f)));
            Pipe.Step(0.1f);
            EXPECT_FLOAT_EQ(walker.Get<OnMove>().TargetedTime, Pipe.Time.Time);
            // The destination set by hand was only 0.2 from this point, so a distance above 0.5
            // proves it was replaced.
            EXPECT_GT(glm::distance(AgentOf(walker).Destination(), first), 0.5f);
        }

        TEST_F(CrowdMoverTest, SteersAtMostOnceEveryCheckDeltaOfGameTime)
        {
            Ground(40.0f);
            // With a limit of 0 s each check replaces the destination, so the changes of
            // TargetedTime reveal when the checks ran.
            Start(Config(0, 5.0f, 0.0f));
            const Ecs::Entity walker = Walker(At(0.0f, 0.0f));
            std::vector<float> checks;
            // No game time is negative, so the first recorded time always counts as a change.
            float last = -1.0f;
            for (int frame = 0; frame < 60; ++frame)
            {
                // Frames of about 0.0167 s are shorter than the interval, so a check falls on
                // every fifth frame, 0.083 s apart, giving about 11 in the 60 frames.
                Pipe.Step(1.0f / 60.0f);
                // Has comes first because Get would add a missing OnMove and make the walker look
                // already steered.
                if (walker.Has<OnMove>() && walker.Get<OnMove>().TargetedTime != last)
                {
                    last = walker.Get<OnMove>().TargetedTime;
                    checks.push_back(last);
                }
            }
            ASSERT_GE(checks.size(), 10u) << "every check renews a destination kept longer than 0 s";
            EXPECT_GE(checks.front(), CheckDelta);
            EXPECT_LT(checks.front(), CheckDelta + 1.0f / 60.0f);
            for (std::size_t i = 1; i < checks.size(); ++i)
            {
                // The small allowance covers rounding in the accumulated time. The upper bound
                // below says a check is late by less than one frame.
                EXPECT_GE(checks[i] - checks[i - 1], CheckDelta - 1e-5f) << "check " << i;
                EXPECT_LT(checks[i] - checks[i - 1], CheckDelta + 1.0f / 60.0f) << "check " << i;
            }
        }

        TEST_F(CrowdMoverTest, WithoutNavMeshDataTheCrowdIsNotSteered)
        {
            Engine::GameObject& ground = Scene().CreateObject("ground");
            ground.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            // The surface has a size but no mesh data, which separates this case from having no
            // surface at all.
            ground.AddComponent<Engine::NavMeshSurface>().Size = {40.0f, 0.0f, 40.0f};
            Start(Config(0));
            const Ecs::Entity walker = Walker(At(0.0f, 0.0f));
            // Well within range, so fleeing is shown to be switched off too, not just wandering.
            Fighter(At(1.0f, 0.0f));
            FirstCheck();
            EXPECT_FALSE(walker.Has<OnMove>());
            EXPECT_FALSE(AgentOf(walker).HasPath());
        }
    }
}
