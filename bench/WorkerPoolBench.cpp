// What a loop on the worker pool costs beyond its work: loops of 600 light indices (about a
// crowd's integration step) run back to back, as the crowd frame runs its fourteen, on the
// caller alone and split over the pool.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/WorkerPool.h"

namespace Engine
{
    namespace
    {
        constexpr int Indices = 600;
        constexpr int LoopsPerFrame = 14;

        // Arg 0: threads; arg 1: indices a block takes at least (more than the loop: inline).
        void PoolLoops(benchmark::State& state)
        {
            WorkerPool pool(static_cast<int>(state.range(0)));
            const int grain = static_cast<int>(state.range(1));
            std::vector<float> values(Indices, 1.0f);
            for (auto _ : state)
            {
                for (int loop = 0; loop < LoopsPerFrame; ++loop)
                    pool.ParallelFor(Indices, grain,
                                     [&values](int begin, int end, int)
                                     {
                                         for (int i = begin; i < end; ++i)
                                             values[static_cast<std::size_t>(i)] = std::sqrt(values[static_cast<std::size_t>(i)] + 1.0f);
                                     });
                benchmark::DoNotOptimize(values.data());
            }
            state.counters["loop_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * LoopsPerFrame * 1.0e-6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(PoolLoops)->Args({1, Indices})->Args({4, Indices + 1})->Args({4, 32})->Args({4, 128})->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
}
