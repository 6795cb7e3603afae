// A destination batch against the SetDestinations calls it stands for: two identical rigs,
// one given the requests one call at a time and one given them as a batch on 1 and on 4
// workers, must return the same, log the same in the same order, and leave every agent
// with the same path, walking the same way bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NavTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavDestinationBatch.h"

namespace Engine::NavTest
{
    namespace
    {
        // The walkers form a 4 by 4 grid, so a walker's index splits into a column (i % 4) and a
        // row (i / 4). Indices 0 to 15 are walkers; 16 and 17 are the strays.
        constexpr int Walkers = 16;
        constexpr int Strays = 2;

        // Compares the bytes, not the values: unlike ==, it tells 0.0 from -0.0 and lets two NaNs
        // with the same bits match. A tolerance would hide a batch that does its arithmetic in a
        // different order.
        bool Same(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

        // A 48 x 48 ground with a wall and a carved prop, and sixteen agents that already walk
        // somewhere (so that their paths can be reused or superseded); and a second world whose
        // only ground was taken away, with two agents left off any mesh, not yet warned.
        struct Rig
        {
            // Both worlds are declared before the scene, so they are destroyed after it: the
            // scene's agents and obstacles still have their worlds while they are torn down.
            NavMeshWorld world;
            NavMeshWorld bare;
            Scene scene{"batch"};
            std::vector<NavMeshAgent*> agents;  // the walkers, then the strays
            GameObject* bareGround = nullptr;

            // Takes no input and uses no random numbers, so two rigs built one after the other
            // start alike. The comparison of the whole test rests on that; anything added here
            // must give the same result each time.
            Rig()
            {
                {
                    NavMeshWorld::ScopedCurrent current(world);
                    AddGround(scene, 48.0f, 48.0f);
                    AddBlock(scene, {4.0f, GroundY, 0.0f}, {1.0f, 3.0f, 14.0f});
                    Obstacle({-6.0f, GroundY, 6.0f}, {3.0f, 2.0f, 3.0f});
                    for (int i = 0; i < Walkers; ++i)
                    {
                        // Spacing is 10 units, starting at -15. Walker 6 is in column 2, row 1,
                        // and so stands at x = 5, z = -5.
                        const float x = -15.0f + 10.0f * static_cast<float>(i % 4);
                        const float z = -15.0f + 10.0f * static_cast<float>(i / 4);
                        NavMeshAgent& agent = Walker({x, GroundY, z}, "walker" + std::to_string(i));
                        // Sends the walker to the other side in x and a little further in z:
                        // walker 6, from (5, -5), heads for (-2.5, -1).
                        agent.SetDestination({-x * 0.5f, 0.0f, z + 4.0f});
                    }
                }
                {
                    NavMeshWorld::ScopedCurrent current(bare);
                    bareGround = &scene.CreateObject("bare ground");
                    bareGround->GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
                    bareGround->AddComponent<NavMeshSurface>().Size = {20.0f, 0.0f, 20.0f};
                    for (int i = 0; i < Strays; ++i)
                        Walker({2.0f * static_cast<float>(i), GroundY, 0.0f}, "stray" + std::to_string(i));
                    // Steps the bare world while its ground is still active. The ground is taken
                    // away only after this, which makes the strays agents that lost their mesh
                    // rather than agents that never had one.
                    bare.Step(Frame);
                }
                bareGround->SetActive(false);
                // Twenty frames put the walkers in motion, so that the requests meet agents with a
                // path and a velocity instead of agents at rest.
                Walk(20);
            }

            NavMeshAgent& Walker(const glm::vec3& at, const std::string& name)
            {
                GameObject& object = scene.CreateObject(name);
                object.GetTransform().LocalPosition = at;
                NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
                // Read before the push_back below, so the size is this agent's own index. The
                // distances cycle through 0, 0.1 and 0.2: walker 4 gets 0.1 and stray 17 gets 0.2.
                agent.StoppingDistance = 0.1f * static_cast<float>(agents.size() % 3);
                agents.push_back(&agent);
                return agent;
            }

            // Call within the world the obstacle joins.
            void Obstacle(const glm::vec3& at, const glm::vec3& size)
            {
                GameObject& prop = scene.CreateObject("prop");
                prop.GetTransform().LocalPosition = at;
                auto& obstacle = prop.AddComponent<NavMeshObstacle>();
                // Lifts the box by half its height so that it stands on the object's origin: a
                // size of 2 in y gives a centre at 1 and a box from 0 to 2.
                obstacle.Center = {0.0f, size.y * 0.5f, 0.0f};
                obstacle.Size = size;
            }

            void Walk(int frames)
            {
                for (int i = 0; i < frames; ++i)
                {
                    world.Step(Frame);
                    bare.Step(Frame);
                }
            }
        };

        struct Request
        {
            // An index into Rig::agents rather than a pointer, so that one request list can be
            // played on both rigs.
            int Agent;
            // In the order the calls would be made. The list may be empty, and one of the cases
            // below has such a request.
            std::vector<glm::vec3> Targets;
        };

        struct BatchCase
        {
            const char* Name;
            // Carves the ground under walker 0 away beyond recovery, and under walkers 1, 4, 5
            // and 3 within it.
            bool Carve;
            // A plain function pointer, which the lambdas below convert to because they capture
            // nothing. It takes the rig because most goals are offsets from where the agents head
            // at that moment.
            std::vector<Request> (*Requests)(const Rig& rig);
        };

        // A target for every walker, `offset` from where it now heads.
        std::vector<Request> EveryWalker(const Rig& rig, const glm::vec3& offset)
        {
            std::vector<Request> requests;
            // Leaves the strays out and puts walker i's request at index i. The cases that edit or
            // insert by index depend on this order.
            for (int i = 0; i < Walkers; ++i)
                requests.push_back({i, {rig.agents[static_cast<std::size_t>(i)]->Destination() + offset}});
            return requests;
        }

        const BatchCase Cases[] = {
            {"plain: a fresh goal each", false, [](const Rig& rig) { return EveryWalker(rig, {-7.0f, 0.0f, 5.0f}); }},
            {"a close goal slides the path's end", false, [](const Rig& rig) { return EveryWalker(rig, {0.3f, 0.0f, -0.4f}); }},
            {"goals that jump, then stay close", false,
             [](const Rig& rig)
             {
                 std::vector<Request> requests = EveryWalker(rig, {0.2f, 0.0f, 0.2f});
                 for (Request& r : requests)
                 {
                     const glm::vec3 base = r.Targets[0];
                     // The second goal is a jump; the other two stay near the one before them. The
                     // third is (0.4, 0.3) from the second, a distance of 0.5, and the fourth is
                     // (0.3, -0.2) from the third, about 0.36.
                     r.Targets = {base, {-base.x, 0.0f, 8.0f}, {-base.x + 0.4f, 0.0f, 8.3f}, {-base.x + 0.7f, 0.0f, 8.1f}};
                 }
                 return requests;
             }},
            {"off the mesh: each warned once, in order", false,
             [](const Rig& rig)
             {
                 std::vector<Request> requests = EveryWalker(rig, {3.0f, 0.0f, 3.0f});
                 // After both inserts the order is walkers 0 to 2, stray 17, walkers 3 to 7, stray
                 // 16, then walkers 8 to 15. Stray 17 comes first, so warnings sorted by agent
                 // index would not match the expected log.
                 requests.insert(requests.begin() + 3, {Walkers + 1, {{1.0f, 0.0f, 1.0f}}});
                 requests.insert(requests.begin() + 9, {Walkers, {{2.0f, 0.0f, 1.0f}}});
                 // A second request for stray 17, at the end of the list: a repeat within one
                 // batch must log just what a repeated call logs.
                 requests.push_back({Walkers + 1, {{3.0f, 0.0f, 1.0f}}});
                 return requests;
             }},
            {"a start carved away", true,
             [](const Rig& rig)
             {
                 std::vector<Request> requests = EveryWalker(rig, {-4.0f, 0.0f, 2.0f});
                 requests[3].Targets = {{12.0f, 0.0f, -10.0f}, {-10.0f, 0.0f, 12.0f}};
                 // Walker 0 already has a request at index 0. This second one, with two goals of
                 // its own, has to take effect after it, as a later call would.
                 requests.push_back({0, {{10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f}}});
                 return requests;
             }},
            {"one agent twice, other goals far off the mesh", false,
             [](const Rig& rig)
             {
                 std::vector<Request> requests = EveryWalker(rig, {5.0f, 0.0f, -6.0f});
                 requests.push_back({0, {{9.0f, 0.0f, 9.0f}}});
                 requests.push_back({4, {{0.0f, 500.0f, 0.0f}}});
                 // A reachable goal followed by one 500 units up, so the result and the
                 // destination kept afterwards may come from different targets.
                 requests.push_back({5, {{1.0f, 0.0f, 1.0f}, {0.0f, 500.0f, 0.0f}}});
                 // No targets at all. The batch still has to hold a result for this request, equal
                 // to what SetDestinations returns for an empty list, or the later indices would
                 // shift.
                 requests.push_back({6, {}});
                 return requests;
             }},
        };

        // Runs on both rigs before the requests are made. No frame is stepped between the carving
        // and the requests, so the agents are asked for paths from ground that has only just
        // changed.
        void Prepare(Rig& rig, const BatchCase& c)
        {
            if (!c.Carve)
                return;
            NavMeshWorld::ScopedCurrent current(rig.world);
            // 22 units across: nothing within recovery reach of walker 0, which stands in its
            // middle; walkers 1, 4 and 5 stand near its edges.
            rig.Obstacle(rig.agents[0]->GetTransform().Position(), {22.0f, 2.0f, 22.0f});
            rig.Obstacle(rig.agents[3]->GetTransform().Position(), {1.5f, 2.0f, 1.5f});
        }

        // Checks the results of the requests first, then the agents' state. expectedResults needs
        // an entry for each request in the batch, since r indexes both.
        void Compare(Rig& expected, Rig& got, const std::vector<bool>& expectedResults, const NavDestinationBatch& batch)
        {
            for (int r = 0; r < batch.Count(); ++r)
                EXPECT_EQ(batch.Planned(r), expectedResults[static_cast<std::size_t>(r)]) << "request " << r;
            // Looks at frames 0, 30, 60 and 90. Frame 0 is before any step, so it checks the
            // planning alone; the later ones show whether a hidden difference makes the walks
            // drift apart.
            for (int frame = 0; frame <= 90; frame += 30)
            {
                for (std::size_t i = 0; i < expected.agents.size(); ++i)
                {
                    SCOPED_TRACE("agent " + std::to_string(i) + ", frame " + std::to_string(frame));
                    const NavMeshAgent& a = *expected.agents[i];
                    const NavMeshAgent& b = *got.agents[i];
                    EXPECT_TRUE(Same(b.Destination(), a.Destination()));
                    EXPECT_EQ(b.HasPath(), a.HasPath());
                    EXPECT_EQ(b.PathPending(), a.PathPending());
                    EXPECT_EQ(b.PathStatus(), a.PathStatus());
                    // Copied into an array because memcmp needs addresses. A difference in the
                    // last bit fails, and the message prints the batch's value first.
                    const float remaining[2] = {a.RemainingDistance(), b.RemainingDistance()};
                    EXPECT_EQ(std::memcmp(&remaining[0], &remaining[1], sizeof(float)), 0) << remaining[1] << " against " << remaining[0];
                    EXPECT_TRUE(Same(b.GetTransform().Position(), a.GetTransform().Position()));
                    EXPECT_TRUE(Same(b.Velocity(), a.Velocity()));
                }
                expected.Walk(30);
                got.Walk(30);
            }
        }

        TEST(NavDestinationBatchTest, SameAgentsAsOneSetDestinationsCallPerRequest)
        {
            // Takes the messages logged outside the two inner captures, such as those from
            // building the rigs and from walking.
            ScopedLogCapture quiet;
            for (const int threads : {1, 4})
                for (const BatchCase& c : Cases)
                {
                    SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(threads) + " workers");
                    WorkerPool workers(threads);
                    // New rigs for each case and worker count: paths, carvings and warnings
                    // already given would otherwise carry over into the next case.
                    Rig oneByOne, batched;
                    Prepare(oneByOne, c);
                    Prepare(batched, c);
                    // The goals are worked out from the first rig and used for both, so both sides
                    // get exactly the same numbers.
                    const std::vector<Request> requests = c.Requests(oneByOne);
                    ASSERT_EQ(c.Requests(batched).size(), requests.size());

                    std::vector<bool> results;
                    std::vector<std::string> expectedWarnings;
                    {
                        // Opened after the rigs are built and prepared, so that only warnings
                        // caused by the requests are compared. The batch below gets a capture of
                        // its own for the same reason.
                        ScopedLogCapture log;
                        for (const Request& r : requests)
                            results.push_back(oneByOne.agents[static_cast<std::size_t>(r.Agent)]->SetDestinations(r.Targets));
                        expectedWarnings = log.Messages(LogLevel::Warning);
                    }
                    NavDestinationBatch batch;
                    std::vector<std::string> warnings;
                    {
                        ScopedLogCapture log;
                        // Requests are added in list order, which makes request r of the batch the
                        // counterpart of results[r].
                        for (const Request& r : requests)
                            batch.Add(*batched.agents[static_cast<std::size_t>(r.Agent)], r.Targets);
                        batch.Run(workers);
                        warnings = log.Messages(LogLevel::Warning);
                    }
                    // Comparing whole vectors checks the number, the text and the order of the
                    // warnings, with 4 workers as with 1.
                    EXPECT_EQ(warnings, expectedWarnings);
                    Compare(oneByOne, batched, results, batch);
                }
        }

        TEST(NavDestinationBatchTest, ClearStartsANewBatch)
        {
            ScopedLogCapture quiet;
            Rig rig;
            NavDestinationBatch batch;
            // The target list is a temporary that is gone by the time Run is called; the second
            // batch below passes a vector that outlives its Run.
            batch.Add(*rig.agents[0], std::vector<glm::vec3>{{8.0f, 0.0f, 8.0f}});
            batch.Run();
            ASSERT_EQ(batch.Count(), 1);
            EXPECT_TRUE(batch.Planned(0));
            batch.Clear();
            EXPECT_EQ(batch.Count(), 0);
            const std::vector<glm::vec3> targets{{-8.0f, 0.0f, -8.0f}};
            batch.Add(*rig.agents[1], targets);
            batch.Run();
            ASSERT_EQ(batch.Count(), 1);
            // Request numbers start again at 0 after Clear, so this is the answer for agent 1, not
            // the earlier one for agent 0.
            EXPECT_TRUE(batch.Planned(0));
            EXPECT_NEAR(rig.agents[1]->Destination().x, -8.0f, 1e-3f);
            EXPECT_NEAR(rig.agents[0]->Destination().x, 8.0f, 1e-3f) << "the first batch's agent is left alone";
        }
    }
}
