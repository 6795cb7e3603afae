// Tween scheduler cost per frame: 10,000 running position and scale tweens, on their own
// and placed two by two in sequences.
#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace
{
    using namespace Engine;

    constexpr int TweenCount = 10'000;
    constexpr float FrameDelta = 1.0f / 60.0f;
    // Long enough that no tween ends while the benchmark runs.
    constexpr float Forever = 1.0e6f;

    // Half the objects move to a world position, the other half scale.
    void RunningTweens(benchmark::State& state)
    {
        Scene scene("bench");
        Tweens tweens;
        for (int i = 0; i < TweenCount; ++i)
        {
            Transform& t = scene.CreateObject("o").GetTransform();
            if (i % 2 == 0)
                tweens.Move(t, {static_cast<float>(i), 9.23f, 5.0f}, Forever);
            else
                tweens.Scale(t, 3.0f, Forever);
        }
        for (auto _ : state)
            tweens.Step(FrameDelta, FrameDelta);
        state.counters["tweens"] = static_cast<double>(tweens.Count());
    }
    BENCHMARK(RunningTweens)->Unit(benchmark::kMicrosecond);

    // The same 10,000 tweens, a move joined with a scale in each of 5,000 sequences.
    void RunningSequences(benchmark::State& state)
    {
        Scene scene("bench");
        Tweens tweens;
        for (int i = 0; i < TweenCount / 2; ++i)
        {
            Transform& t = scene.CreateObject("o").GetTransform();
            tweens.NewSequence()
                .Append(tweens.Move(t, {static_cast<float>(i), 9.23f, 5.0f}, Forever))
                .Join(tweens.Scale(t, 3.0f, Forever));
        }
        for (auto _ : state)
            tweens.Step(FrameDelta, FrameDelta);
        state.counters["sequences"] = static_cast<double>(tweens.Count());
    }
    BENCHMARK(RunningSequences)->Unit(benchmark::kMicrosecond);
}
