// How navigation costs grow with the level: the first frame (mesh plus carving) at 0, 300
// and 1,000 carved props, a destruction-heavy stretch of frames at 1,000 props with a
// wandering crowd, and agents leaving by the hundred. Each benchmark measures its sizes in
// the same run and reports the ratios as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;
    using Clock = std::chrono::steady_clock;
    constexpr float GroundY = 9.23f;
    constexpr float MapSize = 120.0f;

    double MillisecondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // A 120 x 120 ground with props carving it, each a turned box 1-3 units wide.
    struct CarvedLevel
    {
        NavMeshWorld world;
        Scene scene{"bench"};
        std::vector<NavMeshObstacle*> props;
        std::vector<NavMeshAgent*> agents;
        std::mt19937 random{11};

        explicit CarvedLevel(int propCount)
        {
            NavGeometry geometry;
            geometry.AddPlane({0.0f, GroundY, 0.0f}, {MapSize, MapSize});
            world.SetGeometry(std::move(geometry));
            NavMeshWorld::ScopedCurrent current(world);
            std::uniform_real_distribution<float> place(-MapSize * 0.45f, MapSize * 0.45f);
            std::uniform_real_distribution<float> extent(1.0f, 3.0f);
            std::uniform_real_distribution<float> turn(0.0f, 360.0f);
            for (int i = 0; i < propCount; ++i)
            {
                GameObject& object = scene.CreateObject("prop");
                object.GetTransform().LocalPosition = {place(random), GroundY, place(random)};
                object.GetTransform().SetLocalEulerAngles({0.0f, turn(random), 0.0f});
                auto& obstacle = object.AddComponent<NavMeshObstacle>();
                obstacle.Size = {extent(random), 2.0f, extent(random)};
                obstacle.Center = {0.0f, 1.0f, 0.0f};
                props.push_back(&obstacle);
            }
        }

        glm::vec3 RandomPoint()
        {
            std::uniform_real_distribution<float> place(-MapSize * 0.47f, MapSize * 0.47f);
            return {place(random), GroundY, place(random)};
        }

        void AddAgents(int count)
        {
            NavMeshWorld::ScopedCurrent current(world);
            while (static_cast<int>(agents.size()) < count)
            {
                const glm::vec3 at = RandomPoint();
                if (!world.SamplePosition(at, 0.1f))
                    continue;
                GameObject& object = scene.CreateObject("agent");
                object.GetTransform().LocalPosition = at;
                auto& agent = object.AddComponent<NavMeshAgent>();
                agent.Speed = 3.0f;
                agent.Acceleration = 12.0f;
                agent.Radius = 0.3f;
                agents.push_back(&agent);
                agent.SetDestination(RandomPoint());
            }
        }

        // The first frame of a level: the mesh built and every prop carved.
        double FirstFrame()
        {
            world.MarkDirty();
            const Clock::time_point start = Clock::now();
            world.Update();
            return MillisecondsSince(start);
        }
    };

    void LevelLoadByCarvedProps(benchmark::State& state)
    {
        ScopedLogCapture quiet;
        CarvedLevel none(0), some(300), many(1000);
        double t0 = 0.0, t300 = 0.0, t1000 = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            t0 += none.FirstFrame();
            t300 += some.FirstFrame();
            t1000 += many.FirstFrame();
            ++runs;
        }
        state.counters["ms_0"] = t0 / runs;
        state.counters["ms_300"] = t300 / runs;
        state.counters["ms_1000"] = t1000 / runs;
        state.counters["x1000:0"] = t1000 / t0;
        state.counters["x1000:300"] = t1000 / t300;
        state.counters["carved"] = many.world.CarvedObstacleCount();
    }
    BENCHMARK(LevelLoadByCarvedProps)->Unit(benchmark::kMillisecond)->Iterations(3);

    // 300 frames at 1,000 carved props and 500 wandering agents; every frame three props
    // are destroyed, each followed by a new destination for some agent (as a fight does),
    // and agents that arrived get new ones. Counters: the median and 95th percentile frame.
    void DestructionFramesAtThousandProps(benchmark::State& state)
    {
        ScopedLogCapture quiet;
        for (auto _ : state)
        {
            CarvedLevel level(1000);
            level.world.Update();
            level.AddAgents(500);
            NavMeshWorld::ScopedCurrent current(level.world);
            std::vector<double> frames;
            std::shuffle(level.props.begin(), level.props.end(), level.random);
            std::size_t next = 0;
            for (int frame = 0; frame < 300; ++frame)
            {
                const Clock::time_point start = Clock::now();
                for (int k = 0; k < 3 && next < level.props.size(); ++k)
                {
                    level.props[next++]->SetEnabled(false);
                    level.agents[(frame * 3 + k) % level.agents.size()]->SetDestination(level.RandomPoint());
                }
                level.world.Step(1.0f / 60.0f);
                if (frame % 20 == 0)
                    for (NavMeshAgent* agent : level.agents)
                        if (agent->RemainingDistance() <= 0.2f)
                            agent->SetDestination(level.RandomPoint());
                frames.push_back(MillisecondsSince(start));
            }
            std::sort(frames.begin(), frames.end());
            state.counters["median_ms"] = frames[frames.size() / 2];
            state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
            state.counters["max_ms"] = frames.back();
            state.counters["repaired_paths"] = static_cast<double>(level.world.RepairedPathCount());
        }
    }
    BENCHMARK(DestructionFramesAtThousandProps)->Unit(benchmark::kMillisecond)->Iterations(1);

    // Agents disabled one after another in the order they joined (the worst order for a
    // list erased from the front); 400 and 1,600 agents in the same run.
    void AgentRemoval(benchmark::State& state)
    {
        ScopedLogCapture quiet;
        auto removeAll = [](int count) {
            CarvedLevel level(0);
            level.world.Update();
            level.AddAgents(count);
            NavMeshWorld::ScopedCurrent current(level.world);
            const Clock::time_point start = Clock::now();
            for (NavMeshAgent* agent : level.agents)
                agent->SetEnabled(false);
            return MillisecondsSince(start);
        };
        double t400 = 0.0, t1600 = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            t400 += removeAll(400);
            t1600 += removeAll(1600);
            ++runs;
        }
        state.counters["ms_400"] = t400 / runs;
        state.counters["ms_1600"] = t1600 / runs;
        state.counters["x1600:400"] = t1600 / t400;
    }
    BENCHMARK(AgentRemoval)->Unit(benchmark::kMillisecond)->Iterations(3);
}
