// Whole simulated frames of the sandboxes: every system, collision, tweens, agents, particles
// (no drawing). The scene is booted and played for two seconds first, so the crowd is out and
// the fight is on; each iteration is one frame of 1/60 s. Counters: mean and 95th percentile frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace
{
    void PlayFrames(benchmark::State& state, const char* scene)
    {
        Engine::Log::SetConsoleEnabled(false);
        App::Options options;
        options.Headless = true;
        options.Seed = 5;
        options.Scene = scene;
        options.PrefsFolder = (std::filesystem::temp_directory_path() / "vardok-bench-prefs").string();
        App::Game game(options);
        if (!game.Boot())
        {
            state.SkipWithError("the scene did not load");
            return;
        }
        for (int i = 0; i < 120; ++i)
            game.Frame(Engine::Clock::HeadlessFrameDelta);
        std::vector<double> frames;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            game.Frame(Engine::Clock::HeadlessFrameDelta);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        Engine::Log::SetConsoleEnabled(true);
        if (frames.empty())
            return;
        double sum = 0.0;
        for (const double f : frames)
            sum += f;
        std::sort(frames.begin(), frames.end());
        state.counters["mean_ms"] = sum / static_cast<double>(frames.size());
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    }

    void SandboxFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox.json"); }
    BENCHMARK(SandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    void StressSandboxFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox_stress.json"); }
    BENCHMARK(StressSandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    // The stress level with a crowd of 2,000, and with 400 enemies.
    void StressCrowdFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox_stress_crowd.json"); }
    BENCHMARK(StressCrowdFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    void StressEnemiesFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox_stress_enemies.json"); }
    BENCHMARK(StressEnemiesFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    void PropsStressFrame(benchmark::State& state) { PlayFrames(state, "scenes/props_stress.json"); }
    BENCHMARK(PropsStressFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
}
