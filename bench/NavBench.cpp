// Navigation: mesh builds of an 80 x 80 ground with 150 blocking boxes and of a
// 120 x 120 level with 200 carving obstacles, carving at run time, 10,000 nearest-point
// queries, and crowd frames with 100 and 600 agents.
#include <benchmark/benchmark.h>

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
    // Times mesh building, carving, point queries and crowd stepping on one NavMeshWorld over a
    // flat plane at GroundY. Level creates the world, the scene and its props together, and a
    // benchmark that wants a finished mesh calls Update before its timed loop. The random
    // generators start from fixed seeds, so repeated runs of one build work on the same layout.
    // Counters are filled in after the loop and add nothing to the measured time.
    constexpr float GroundY = 9.23f;

    NavGeometry Ground(float size)
    {
        NavGeometry geometry;
        geometry.AddPlane({0.0f, GroundY, 0.0f}, {size, size});
        return geometry;
    }

    // A level of the given size with props carving the mesh, all in one scene.
    struct Level
    {
        // Members are destroyed in reverse order, so scene and its obstacles go while current and
        // world still exist. Keep world first.
        NavMeshWorld world;
        NavMeshWorld::ScopedCurrent current{world};
        Scene scene{"bench"};
        std::vector<NavMeshObstacle*> props;
        // The constructor and RandomPoint draw from this one generator, so an added or removed
        // draw shifts all values that follow it.
        std::mt19937 random{7};

        Level(float size, int propCount)
        {
            world.SetGeometry(Ground(size));
            // Props stay within 45% of the size on each side of the centre: for 120 that is -54 to
            // 54, on a ground that reaches 60.
            std::uniform_real_distribution<float> place(-size * 0.45f, size * 0.45f);
            std::uniform_real_distribution<float> extent(1.0f, 3.0f);
            for (int i = 0; i < propCount; ++i)
            {
                GameObject& object = scene.CreateObject("prop");
                object.GetTransform().LocalPosition = {place(random), GroundY, place(random)};
                // The 1 to 3 range is reused as a turn of 90 to 270 degrees.
                object.GetTransform().SetLocalEulerAngles({0.0f, 90.0f * extent(random), 0.0f});
                auto& obstacle = object.AddComponent<NavMeshObstacle>();
                obstacle.Size = {extent(random), 2.0f, extent(random)};
                // Half of the height of 2, so the box stands on the object's origin instead of
                // sinking halfway into the ground.
                obstacle.Center = {0.0f, 1.0f, 0.0f};
                props.push_back(&obstacle);
            }
        }

        // The size is separate from the level's own: on the 120 ground, 110 keeps points within 55
        // of the centre, while 130 lets them fall up to 5 units past the edge.
        glm::vec3 RandomPoint(float size)
        {
            std::uniform_real_distribution<float> place(-size * 0.5f, size * 0.5f);
            return {place(random), GroundY, place(random)};
        }
    };

    void BuildGroundWithBoxes(benchmark::State& state)
    {
        NavGeometry geometry = Ground(80.0f);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> place(-36.0f, 36.0f), extent(0.5f, 2.0f), height(1.0f, 4.0f), turn(0.0f, 3.14f);
        for (int i = 0; i < 150; ++i)
        {
            const float h = height(random);
            // The centre is raised by the half height h, so each box rests on the ground: h = 2
            // spans 9.23 to 13.23.
            const glm::vec3 at(place(random), GroundY + h, place(random));
            geometry.AddBox({at, {extent(random), h, extent(random)}, glm::angleAxis(turn(random), glm::vec3(0, 1, 0)), i % 3 == 0});
        }
        NavMeshWorld world;
        for (auto _ : state)
        {
            // Set again in each pass so that Update has a mesh to build; the boxes themselves were
            // generated outside the timing.
            world.SetGeometry(geometry);
            world.Update();
            benchmark::DoNotOptimize(world.HasMesh());
        }
    }
    BENCHMARK(BuildGroundWithBoxes)->Unit(benchmark::kMillisecond);

    // Base mesh and every obstacle carved in its first pass, as at level load; the
    // argument is the number of obstacles.
    void BuildLevelWithObstacles(benchmark::State& state)
    {
        Level level(120.0f, static_cast<int>(state.range(0)));
        for (auto _ : state)
        {
            // Without this the passes after the first would find an unchanged level. The run with
            // 0 obstacles gives the base cost to subtract from the run with 200.
            level.world.MarkDirty();
            level.world.Update();
        }
        state.counters["carved"] = level.world.CarvedObstacleCount();
    }
    BENCHMARK(BuildLevelWithObstacles)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

    // 200 obstacles switched on over a built mesh, then off again, at run time.
    void CarveAndOpenObstacles(benchmark::State& state)
    {
        Level level(120.0f, 200);
        level.world.Update();
        for (auto _ : state)
        {
            // One iteration holds two updates, one with all props off and one with all on. It ends
            // in the enabled state it began with, so iterations are alike.
            for (NavMeshObstacle* prop : level.props)
                prop->SetEnabled(false);
            level.world.Update();
            for (NavMeshObstacle* prop : level.props)
                prop->SetEnabled(true);
            level.world.Update();
        }
    }
    BENCHMARK(CarveAndOpenObstacles)->Unit(benchmark::kMillisecond);

    void SamplePositions(benchmark::State& state)
    {
        Level level(120.0f, 200);
        level.world.Update();
        std::vector<glm::vec3> points;
        for (int i = 0; i < 10'000; ++i)
            points.push_back(level.RandomPoint(130.0f) + glm::vec3(0.0f, 0.3f, 0.0f));
        // The search distance decides whether points past the edge can be found: one 4 units
        // outside is out of reach at 1 but not at 250.
        const float distance = static_cast<float>(state.range(0));
        int found = 0;
        for (auto _ : state)
        {
            // Reset in each pass, so the counter reports one pass over the 10,000 points and not a
            // sum that grows with the iterations.
            found = 0;
            for (const glm::vec3& p : points)
                found += level.world.SamplePosition(p, distance).has_value();
            benchmark::DoNotOptimize(found);
        }
        state.counters["found"] = found;
    }
    BENCHMARK(SamplePositions)->Arg(1)->Arg(250)->Unit(benchmark::kMillisecond);

    // Agents wandering the level; an agent that arrives gets a new random destination.
    void CrowdFrame(benchmark::State& state)
    {
        Level level(120.0f, 200);
        ScopedLogCapture quiet;
        std::vector<NavMeshAgent*> agents;
        while (static_cast<int>(agents.size()) < state.range(0))
        {
            const glm::vec3 at = level.RandomPoint(110.0f);
            // Points with no mesh within 0.1, such as those deep inside a carved prop, are drawn
            // again. They do not count towards the crowd, which therefore reaches exactly the
            // requested size.
            if (!level.world.SamplePosition(at, 0.1f))
                continue;
            GameObject& object = level.scene.CreateObject("agent");
            object.GetTransform().LocalPosition = at;
            agents.push_back(&object.AddComponent<NavMeshAgent>());
            agents.back()->SetDestination(level.RandomPoint(110.0f));
        }
        int frame = 0;
        for (auto _ : state)
        {
            level.world.Step(1.0f / 60.0f);
            // Arrivals are checked every 30 frames, half a simulated second, so an agent may stand
            // idle for a while before it leaves again.
            if (++frame % 30 == 0)
                for (NavMeshAgent* agent : agents)
                    if (agent->RemainingDistance() <= 0.1f)
                        agent->SetDestination(level.RandomPoint(110.0f));
        }
    }
    BENCHMARK(CrowdFrame)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);
}
