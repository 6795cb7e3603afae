// Whole simulated frames of the sandboxes: every system, collision, tweens, agents, particles
// (no drawing). The scene is booted and played for two seconds first, so the crowd is out and
// the fight is on; each iteration is one frame of 1/60 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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
        for (auto _ : state)
            game.Frame(Engine::Clock::HeadlessFrameDelta);
        Engine::Log::SetConsoleEnabled(true);
    }

    void SandboxFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox.json"); }
    BENCHMARK(SandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    void StressSandboxFrame(benchmark::State& state) { PlayFrames(state, "scenes/sandbox_stress.json"); }
    BENCHMARK(StressSandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

    void PropsStressFrame(benchmark::State& state) { PlayFrames(state, "scenes/props_stress.json"); }
    BENCHMARK(PropsStressFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
}
