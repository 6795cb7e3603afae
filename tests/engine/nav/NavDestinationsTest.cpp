// SetDestinations against the SetDestination calls it stands for: two identical worlds, one
// given the targets one call at a time and one given them at once, must end with the same
// path and walk the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NavTestWorld.h"
#include "engine/core/Log.h"

namespace Engine::NavTest
{
    namespace
    {
        // A 40 x 40 ground with a wall and a carved prop, and one agent that already walks
        // somewhere (so that its current path can be reused or superseded).
        struct Twin
        {
            // Declared before the scene and so destroyed after it, which keeps the world alive
            // while the agent and the obstacle are torn down.
            NavMeshWorld world;
            Scene scene{"twin"};
            NavMeshAgent* agent = nullptr;

            Twin()
            {
                NavMeshWorld::ScopedCurrent current(world);
                AddGround(scene, 40.0f, 40.0f);
                AddBlock(scene, {4.0f, GroundY, 0.0f}, {1.0f, 3.0f, 14.0f});
                GameObject& prop = scene.CreateObject("prop");
                prop.GetTransform().LocalPosition = {-6.0f, GroundY, 6.0f};
                prop.AddComponent<NavMeshObstacle>().Size = {3.0f, 2.0f, 3.0f};
                GameObject& walker = scene.CreateObject("walker");
                walker.GetTransform().LocalPosition = {-10.0f, GroundY, -2.0f};
                agent = &walker.AddComponent<NavMeshAgent>();
                // The cases are built around this goal: (10, 3.3) is 0.3 from it, close enough to
                // reuse the path, while (-8, -6) is a jump away.
                agent->SetDestination({10.0f, 0.0f, 3.0f});
                for (int i = 0; i < 20; ++i)
                    world.Step(Frame);
            }

            void Walk(int frames)
            {
                NavMeshWorld::ScopedCurrent current(world);
                for (int i = 0; i < frames; ++i)
                    world.Step(Frame);
            }
        };

        struct SequenceCase
        {
            const char* Name;
            std::vector<glm::vec3> Targets;
        };

        TEST(NavDestinationsTest, SameOutcomeAsOneSetDestinationPerTarget)
        {
            ScopedLogCapture quiet;
            // Used in the middle of a list, at its end and as its only content, since each place
            // can change the result or the goal that is kept.
            const glm::vec3 far(0.0f, 500.0f, 0.0f);  // no ground within 100 units
            const SequenceCase cases[] = {
                {"one target", {{8.0f, 0.0f, 6.0f}}},
                {"goals far apart: the last decides", {{8.0f, 0.0f, 6.0f}, {-8.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -8.0f}}},
                {"goals within reuse distance slide the path's end",
                 {{10.0f, 0.0f, 3.3f}, {10.2f, 0.0f, 3.6f}, {10.1f, 0.0f, 3.9f}}},
                {"a jump, then goals close to each other", {{-8.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -8.0f}, {6.3f, 0.0f, -7.6f}}},
                {"close goals, then a jump", {{10.0f, 0.0f, 3.3f}, {10.2f, 0.0f, 3.6f}, {-6.0f, 0.0f, -9.0f}}},
                {"targets that snap to nothing are skipped", {{8.0f, 0.0f, 6.0f}, far, {-8.0f, 0.0f, -6.0f}, far}},
                {"only targets that snap to nothing", {far, far}},
                {"behind the wall and inside the prop", {{6.0f, 0.0f, 0.0f}, {-6.0f, 0.0f, 6.0f}}},
            };
            for (const SequenceCase& c : cases)
            {
                SCOPED_TRACE(c.Name);
                // Each case starts from a new pair, because the goals and the walk of one case
                // would change the path the next one could reuse.
                Twin oneByOne, atOnce;
                bool expected = false;
                {
                    NavMeshWorld::ScopedCurrent current(oneByOne.world);
                    for (const glm::vec3& t : c.Targets)
                        expected = oneByOne.agent->SetDestination(t);
                }
                bool got = false;
                {
                    NavMeshWorld::ScopedCurrent current(atOnce.world);
                    got = atOnce.agent->SetDestinations(c.Targets);
                }
                EXPECT_EQ(got, expected);
                // Exact equality, without a tolerance: both agents must have snapped the same
                // target to the same point.
                EXPECT_EQ(atOnce.agent->Destination(), oneByOne.agent->Destination());
                EXPECT_EQ(atOnce.agent->PathStatus(), oneByOne.agent->PathStatus());
                // Allows a few units in the last place, and holds for two infinite distances as
                // well.
                EXPECT_FLOAT_EQ(atOnce.agent->RemainingDistance(), oneByOne.agent->RemainingDistance());
                // Both walk the same number of frames before positions are compared. This catches
                // paths of equal length that take different corners, which the checks above would
                // let through.
                oneByOne.Walk(90);
                atOnce.Walk(90);
                EXPECT_EQ(atOnce.agent->GetTransform().Position(), oneByOne.agent->GetTransform().Position()) << "walked the same path";
            }
        }
    }
}
