// Scene layer costs: instantiating, cloning and destroying a 500-object level template,
// and one component frame step over such a level.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"

namespace
{
    using namespace Engine;

    // Builds a level template as JSON in memory, then times instantiating it, cloning a live copy
    // and stepping frames over one. The template names BenchProp by string, so LevelBench
    // registers that name before any benchmark instantiates. Each benchmark sets up its own
    // database and scene ahead of the timed loop.
    struct BenchProp : Component
    {
        float Speed = 0.0f;
        int Level = 0;
        glm::vec4 Tint{1.0f};
        Ptr<GameObject> Anchor;
        float Travelled = 0.0f;

        // These names must match the keys LevelTemplate writes. Travelled is left out because it
        // is run-time state, built up by Update from zero.
        void Fields(FieldVisitor& v)
        {
            v.Field("speed", Speed);
            v.Field("level", Level);
            v.Field("tint", Tint);
            v.Field("anchor", Anchor);
        }
        void Update() override { Travelled += Speed; }
    };

    // 100 props of 5 objects each (a root and four parts), every root with a component.
    std::shared_ptr<ObjectTemplate> LevelTemplate()
    {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 100; ++i)
        {
            nlohmann::json parts = nlohmann::json::array();
            for (int k = 0; k < 4; ++k)
                parts.push_back({{"name", "Part" + std::to_string(k)}, {"position", {0, k, 0}}});
            // Ten props to a row, with integer division giving the row: prop 37 stands at x 7, z
            // 3, turned 259 degrees, with level 2 and its anchor on "Prop37/Part3".
            children.push_back({{"name", "Prop" + std::to_string(i)},
                                {"position", {i % 10, 9.23, i / 10}},
                                {"rotation", {0, i * 7, 0}},
                                {"components",
                                 {{{"type", "BenchProp"}, {"speed", 0.5}, {"level", i % 5}, {"tint", "#80ff40"}, {"anchor", "Prop" + std::to_string(i) + "/Part3"}}}},
                                {"children", parts}});
        }
        return std::make_shared<ObjectTemplate>(nlohmann::json{{"name", "Level"}, {"children", children}});
    }

    struct LevelBench
    {
        AssetDatabase Assets;
        std::shared_ptr<ObjectTemplate> Level = LevelTemplate();
        LevelBench() { Assets.Types().RegisterComponent<BenchProp>("BenchProp"); }
    };

    void BM_InstantiateAndDestroyLevel500(benchmark::State& state)
    {
        LevelBench bench;
        Scene scene("bench");
        for (auto _ : state)
        {
            Ptr<GameObject> level = bench.Assets.Instantiate(bench.Level, scene);
            // Destroying inside the loop counts the teardown in the measured time.
            Destroy(level);
        }
        // 100 props of 5 objects, plus the "Level" root, make 501.
        state.SetItemsProcessed(state.iterations() * 501);
    }
    BENCHMARK(BM_InstantiateAndDestroyLevel500)->Unit(benchmark::kMillisecond);

    void BM_CloneAndDestroyLevel500(benchmark::State& state)
    {
        LevelBench bench;
        Scene scene("bench");
        // Made once outside the loop, so only the cloning and the teardown of the clone are timed.
        Ptr<GameObject> original = bench.Assets.Instantiate(bench.Level, scene);
        for (auto _ : state)
            Destroy(bench.Assets.Clone(*original));
        state.SetItemsProcessed(state.iterations() * 501);
    }
    BENCHMARK(BM_CloneAndDestroyLevel500)->Unit(benchmark::kMillisecond);

    void BM_FrameStepLevel500(benchmark::State& state)
    {
        LevelBench bench;
        SceneManager scenes(bench.Assets);
        // The level goes into the manager's active scene and stays there for the whole run.
        bench.Assets.Instantiate(bench.Level, scenes.ActiveScene());
        for (auto _ : state)
            scenes.Step();
    }
    BENCHMARK(BM_FrameStepLevel500)->Unit(benchmark::kMicrosecond);
}
