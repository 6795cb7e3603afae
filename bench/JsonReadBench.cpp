// Reading asset text: the bounded reader every file goes through (depth limit, overflow check,
// a path for messages) against the JSON library's own parser on the same text, the largest
// shipped scene.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace
{
    const std::string& LargestScene()
    {
        static const std::string text = [] {
            std::ifstream in(VARDOK_ASSETS_DIR "/scenes/props_stress.json", std::ios::binary);
            std::ostringstream out;
            out << in.rdbuf();
            return out.str();
        }();
        return text;
    }

    void BM_ParseJson_Bounded(benchmark::State& state)
    {
        const std::string& text = LargestScene();
        for (auto _ : state)
        {
            Engine::JsonParseResult parsed = Engine::ParseJson(text);
            benchmark::DoNotOptimize(parsed.Value);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }
    BENCHMARK(BM_ParseJson_Bounded)->Unit(benchmark::kMillisecond);

    void BM_ParseJson_LibraryBaseline(benchmark::State& state)
    {
        const std::string& text = LargestScene();
        for (auto _ : state)
        {
            nlohmann::json parsed = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(parsed);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }
    BENCHMARK(BM_ParseJson_LibraryBaseline)->Unit(benchmark::kMillisecond);
}
