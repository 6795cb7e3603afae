// ECS hot paths over 1M entities, beside a plain-array loop doing the two-component work.
#include <benchmark/benchmark.h>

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
    struct MarkTag
    {
    };

    void Populate(Ecs::World& world, bool withAcc)
    {
        for (int i = 0; i < N; ++i)
        {
            Ecs::Entity e = world.NewEntity();
            e.Get<Pos>();
            e.Get<Vel>();
            if (withAcc)
                e.Get<Acc>();
        }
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
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel>>>();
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

    void IterateTwo(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, false);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel>>>();
        for (auto _ : state)
        {
            for (int i : filter)
            {
                Pos& p = filter.Get1(i);
                const Vel& v = filter.Get2(i);
                p.X += v.X * 0.016f;
                p.Y += v.Y * 0.016f;
                p.Z += v.Z * 0.016f;
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(IterateTwo)->Unit(benchmark::kMillisecond);

    // The same work through Each, which runs straight through contiguous members; `scatter`
    // first makes one member leave and rejoin, so no contiguous run is left to exploit.
    void EachTwoWork(benchmark::State& state, bool scatter)
    {
        Ecs::World world;
        Populate(world, false);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel>>>();
        if (scatter)
        {
            filter.GetEntity(0).Del<Vel>();
            filter.GetEntity(0).Get<Vel>();
        }
        for (auto _ : state)
        {
            filter.Each([](Pos& p, const Vel& v) {
                p.X += v.X * 0.016f;
                p.Y += v.Y * 0.016f;
                p.Z += v.Z * 0.016f;
            });
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    void EachTwo(benchmark::State& state) { EachTwoWork(state, false); }
    BENCHMARK(EachTwo)->Unit(benchmark::kMillisecond);
    void EachTwoScattered(benchmark::State& state) { EachTwoWork(state, true); }
    BENCHMARK(EachTwoScattered)->Unit(benchmark::kMillisecond);

    // Baseline: the same work as IterateTwo over two plain arrays.
    void PlainArrayTwo(benchmark::State& state)
    {
        std::vector<Pos> pos(N);
        std::vector<Vel> vel(N);
        for (auto _ : state)
        {
            for (std::size_t i = 0; i < pos.size(); ++i)
            {
                pos[i].X += vel[i].X * 0.016f;
                pos[i].Y += vel[i].Y * 0.016f;
                pos[i].Z += vel[i].Z * 0.016f;
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(PlainArrayTwo)->Unit(benchmark::kMillisecond);

    void IterateThree(benchmark::State& state)
    {
        Ecs::World world;
        Populate(world, true);
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Pos, Vel, Acc>>>();
        for (auto _ : state)
        {
            for (int i : filter)
            {
                Vel& v = filter.Get2(i);
                const Acc& a = filter.Get3(i);
                v.X += a.X;
                filter.Get1(i).X += v.X;
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * N);
    }
    BENCHMARK(IterateThree)->Unit(benchmark::kMillisecond);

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
