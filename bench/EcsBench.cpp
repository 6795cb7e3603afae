// ECS hot paths over 1M entities. The walks are timed beside plain-array loops doing the same
// work, alternated within each benchmark, and report `vs_plain` (walk time / plain time) and
// `vs_gather` (walk time / the plain loop through the same member order) so the ratios survive
// a loaded machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "ecs/Ecs.h"

namespace
{
    constexpr int N = 1'000'000;

    struct Pos
    {
        float X = 0, Y = 0, Z = 0;
    };
    struct Vel
    {
        float X = 1, Y = 1, Z = 1;
    };
    struct Acc
    {
        float X = 0.5f, Y = 0.5f, Z = 0.5f;
    };
    struct Mass
    {
        float Value = 2;
    };
    struct MarkTag
    {
    };

    using Two = Ecs::Filter<Ecs::Inc<Pos, Vel>>;

    void Populate(Ecs::World& world, bool withAcc)
    {
        for (int i = 0; i < N; ++i)
        {
            Ecs::Entity e = world.NewEntity();
            e.Get<Pos>();
            e.Get<Vel>();
            if (withAcc)
            {
                e.Get<Acc>();
                e.Get<Mass>();
            }
        }
    }

    // How the members of the walked filter were left before timing starts.
    enum class Layout
    {
        Contiguous,  // made together, none left
        OneLeaver,   // the first member left and came back: the last one fills its index
        Churned,     // 10% destroyed at random and as many made again, the way a level plays
        Compacted,   // churned, then the world compacted, as it does at the next frame boundary
    };

    // 10% of the members destroyed at random and as many entities made again.
    void Churn(Ecs::World& world, Two& filter, std::uint32_t seed)
    {
        std::vector<Ecs::Entity> all;
        for (int i = 0; i < filter.Count(); ++i)
            all.push_back(filter.GetEntity(i));
        std::shuffle(all.begin(), all.end(), std::mt19937(seed));
        for (int i = 0; i < N / 10; ++i)
            all[static_cast<std::size_t>(i)].Destroy();
        for (int i = 0; i < N / 10; ++i)
        {
            Ecs::Entity e = world.NewEntity();
            e.Get<Pos>();
            e.Get<Vel>();
        }
    }

    // False when a compaction that should have run did not.
    [[nodiscard]] bool Shape(Ecs::World& world, Layout layout)
    {
        Two& filter = world.GetFilter<Two>();
        if (layout == Layout::OneLeaver)
        {
            const Ecs::Entity first = filter.GetEntity(0);
            first.Del<Vel>();
            first.Get<Vel>();
        }
        else if (layout != Layout::Contiguous)
        {
            Churn(world, filter, 7);
            if (layout == Layout::Compacted)
                return world.Compact();
        }
        return true;
    }

    // The same work over plain arrays: the baselines of every walk below. `Run` streams them in
    // order; `Gather` reads its own copy through the walked filter's member order
    // (`P[order[i]]`), which is what any walk that leaves the components in place must pay for
    // that order. Each of the three timed loops has its own storage, so none finds another's
    // data in the cache.
    struct PlainTwo
    {
        explicit PlainTwo(std::vector<std::uint32_t> order)
            : Order(std::move(order)),
              GP(Order.empty() ? 0 : *std::max_element(Order.begin(), Order.end()) + std::size_t{1}),
              GV(GP.size())
        {
        }
        std::vector<Pos> P = std::vector<Pos>(N);
        std::vector<Vel> V = std::vector<Vel>(N);
        std::vector<std::uint32_t> Order;
        std::vector<Pos> GP;
        std::vector<Vel> GV;
        void Run()
        {
            for (std::size_t i = 0; i < P.size(); ++i)
            {
                P[i].X += V[i].X * 0.016f;
                P[i].Y += V[i].Y * 0.016f;
                P[i].Z += V[i].Z * 0.016f;
            }
        }
        void Gather()
        {
            for (std::size_t i = 0; i < Order.size(); ++i)
            {
                const std::uint32_t e = Order[i];
                GP[e].X += GV[e].X * 0.016f;
                GP[e].Y += GV[e].Y * 0.016f;
                GP[e].Z += GV[e].Z * 0.016f;
            }
        }
    };

    std::vector<std::uint32_t> MemberOrder(const Ecs::FilterBase& filter)
    {
        std::vector<std::uint32_t> order;
        for (int i = 0; i < filter.Count(); ++i)
            order.push_back(filter.GetEntity(i).Index);
        return order;
    }

    inline void Step(Pos& p, const Vel& v)
    {
        p.X += v.X * 0.016f;
        p.Y += v.Y * 0.016f;
        p.Z += v.Z * 0.016f;
    }

    // Times `walk` (reported as the benchmark's time), the plain loop and the gather through the
    // filter's order in turn, rotating which goes first, in the same run.
    template <typename Walk>
    void VersusBaselines(benchmark::State& state, const Ecs::FilterBase& filter, Walk&& walk)
    {
        using Clock = std::chrono::steady_clock;
        PlainTwo plain(MemberOrder(filter));
        const auto timed = [](auto&& run) {
            const auto t0 = Clock::now();
            run();
            benchmark::ClobberMemory();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        double seconds[3] = {0, 0, 0};  // walk, plain, gather
        int first = 0;
        for (auto _ : state)
        {
            double walkTime = 0;
            for (int k = 0; k < 3; ++k)
            {
                switch ((first + k) % 3)
                {
                case 0:
                    walkTime = timed(walk);
                    seconds[0] += walkTime;
                    break;
                case 1:
                    seconds[1] += timed([&] { plain.Run(); });
                    break;
                default:
                    seconds[2] += timed([&] { plain.Gather(); });
                    break;
                }
            }
            first = (first + 1) % 3;
            state.SetIterationTime(walkTime);
        }
        state.counters["vs_plain"] = seconds[0] / seconds[1];
        state.counters["vs_gather"] = seconds[0] / seconds[2];
        state.counters["gather_vs_plain"] = seconds[2] / seconds[1];
        state.SetItemsProcessed(state.iterations() * N);
    }

    void CreateDestroyEntities(benchmark::State& state)
    {
        Ecs::World world;
        std::vector<Ecs::Entity> entities(N);
        for (auto _ : state)
        {
            for (int i = 0; i < N; ++i)
                entities[static_cast<std::size_t>(i)] = world.NewEntity();
            for (auto& e : entities)
                e.Destroy();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(CreateDestroyEntities)->Unit(benchmark::kMillisecond);

    void AddRemoveComponents(benchmark::State& state)
    {
        Ecs::World world;
        auto& filter = world.GetFilter<Two>();
        std::vector<Ecs::Entity> entities;
        for (int i = 0; i < N; ++i)
        {
            entities.push_back(world.NewEntity());
            entities.back().Get<Pos>();
        }
        for (auto _ : state)
        {
            for (auto& e : entities)
                e.Get<Vel>();
            for (auto& e : entities)
                e.Del<Vel>();
        }
        benchmark::DoNotOptimize(filter.Count());
        state.SetItemsProcessed(state.iterations() * N * 2);
    }
    BENCHMARK(AddRemoveComponents)->Unit(benchmark::kMillisecond);

    void IterateOne(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, false);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos>>>();
        for (auto _ : state)
        {
            for (int i : filter)
                filter.Get1(i).X += 1.0f;
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(IterateOne)->Unit(benchmark::kMillisecond);

    // The game's idiom: range-for with Get1/Get2.
    void IterateTwo(benchmark::State& state, Layout layout)
    {
        Ecs::World world;
        Populate(world, false);
        Two& filter = world.GetFilter<Two>();
        if (!Shape(world, layout))
            return state.SkipWithError("the churn did not make the world compact");
        VersusBaselines(state, filter, [&] {
            for (int i : filter)
                Step(filter.Get1(i), filter.Get2(i));
        });
    }
    BENCHMARK_CAPTURE(IterateTwo, Contiguous, Layout::Contiguous)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(IterateTwo, OneLeaver, Layout::OneLeaver)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(IterateTwo, Churned, Layout::Churned)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(IterateTwo, Compacted, Layout::Compacted)->UseManualTime()->Unit(benchmark::kMillisecond);

    void EachTwo(benchmark::State& state, Layout layout)
    {
        Ecs::World world;
        Populate(world, false);
        Two& filter = world.GetFilter<Two>();
        if (!Shape(world, layout))
            return state.SkipWithError("the churn did not make the world compact");
        VersusBaselines(state, filter, [&] { filter.Each([](Pos& p, const Vel& v) { Step(p, v); }); });
    }
    BENCHMARK_CAPTURE(EachTwo, Contiguous, Layout::Contiguous)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(EachTwo, OneLeaver, Layout::OneLeaver)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(EachTwo, Churned, Layout::Churned)->UseManualTime()->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(EachTwo, Compacted, Layout::Compacted)->UseManualTime()->Unit(benchmark::kMillisecond);

    // The frame-boundary compaction after a churn of 10% (untimed) on an already compacted world:
    // the steady state of a level where a tenth of the crowd is replaced between compactions.
    void CompactChurned(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, false);
        Two& filter = world.GetFilter<Two>();
        std::uint32_t seed = 7;
        for (auto _ : state)
        {
            Churn(world, filter, seed++);
            const auto t0 = std::chrono::steady_clock::now();
            const bool moved = world.Compact();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (!moved)
                return state.SkipWithError("the churn did not make the world compact");
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(CompactChurned)->UseManualTime()->Unit(benchmark::kMillisecond);

    // The same walk through entity handles (`GetEntity(i).Get<T>()`), the path that checks
    // liveness on every call; beside IterateTwo it shows what that check costs.
    void HandleWalkTwo(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, false);
        Two& filter = world.GetFilter<Two>();
        VersusBaselines(state, filter, [&] {
            for (int i : filter)
            {
                const Ecs::Entity e = filter.GetEntity(i);
                Step(world.Get<Pos>(e), world.Get<Vel>(e));
            }
        });
    }
    BENCHMARK(HandleWalkTwo)->UseManualTime()->Unit(benchmark::kMillisecond);

    void IterateFour(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, true);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel, Acc, Mass>>>();
        for (auto _ : state)
        {
            for (int i : filter)
            {
                Vel& v = filter.Get2(i);
                const Acc& a = filter.Get3(i);
                const float m = filter.Get4(i).Value;
                v.X += a.X * m;
                filter.Get1(i).X += v.X;
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(IterateFour)->Unit(benchmark::kMillisecond);

    // Every tenth member leaves during the walk and a newcomer joins; both are deferred.
    void IterateWithJoinsAndLeaves(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, false);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel>, Ecs::Exc<MarkTag>>>();
        for (auto _ : state)
        {
            for (int i : filter)
            {
                filter.Get1(i).X += filter.Get2(i).X;
                if (i % 10 == 0)
                {
                    filter.GetEntity(i).Get<MarkTag>();
                    Ecs::Entity e = world.NewEntity();
                    e.Get<Pos>();
                    e.Get<Vel>();
                }
            }
            state.PauseTiming();
            auto& marked = world.GetFilter<Ecs::Filter<Ecs::Inc<MarkTag>>>();
            for (int i = marked.Count() - 1; i >= 0; --i)
                marked.GetEntity(i).Destroy();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(IterateWithJoinsAndLeaves)->Unit(benchmark::kMillisecond);
}
