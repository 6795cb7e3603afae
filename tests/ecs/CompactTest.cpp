// The world's compaction: storage moves into filter order, nothing observable changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/Ecs.h"
#include "ecs/EcsTestTypes.h"

using namespace EcsTest;
using Moving = Ecs::Filter<Ecs::Inc<Position, Velocity>>;
using Healthy = Ecs::Filter<Ecs::Inc<Position, Health>>;
using FrozenAt = Ecs::Filter<Ecs::Inc<Position, FrozenTag>>;
using Free = Ecs::Filter<Ecs::Inc<Velocity>, Ecs::Exc<FrozenTag>>;

namespace
{
    // What a system can see of a filter: its order, and the values its reads and the handles'
    // reads reach.
    struct Seen
    {
        // Order holds the entities as the walk meets them. Values holds one reading per member
        // from the indexed walk, then one per member from Each, so a difference in either way of
        // reading shows up.
        std::vector<Ecs::Entity> Order;
        std::vector<float> Values;
        // Exact float comparison is right here: compaction may move values but not change them.
        bool operator==(const Seen&) const = default;
    };

    // Look adds up whatever components a filter hands to Each, so each type in the filters above
    // needs an overload. The tag has no data and counts as 0.
    float Sum(const Position& p) { return p.X + p.Y; }
    float Sum(const Velocity& v) { return v.X; }
    float Sum(const Health& h) { return static_cast<float>(h.Value); }
    float Sum(const FrozenTag&) { return 0; }

    // Reads the filter in two ways and checks on the way that the filter's reference and the
    // entity handle's reference are the same object. After a move, a stale index on either side
    // would break that equality.
    template <typename F, typename Read>
    Seen Look(Ecs::World& world, F& filter, Read read)
    {
        using First = typename F::template Type<0>;
        Seen seen;
        for (int i : filter)
        {
            const Ecs::Entity e = filter.GetEntity(i);
            seen.Order.push_back(e);
            seen.Values.push_back(read(filter, i));
            EXPECT_EQ(&filter.Get1(i), &world.Get<First>(e)) << "member " << i;
        }
        filter.Each([&](auto&... values) { seen.Values.push_back((0.0f + ... + Sum(values))); });
        return seen;
    }

    struct Views
    {
        // These members hide the filter aliases of the same names, which is why LookAll writes
        // ::Moving, ::Healthy and ::Free.
        Seen Moving, Healthy, Frozen, Free;
        bool operator==(const Views&) const = default;
    };

    // Asking for the filters also creates them, which Shape relies on when it calls this on an
    // empty world and drops the result.
    Views LookAll(Ecs::World& world)
    {
        return {
            Look(world, world.GetFilter<::Moving>(), [](auto& f, int i) { return f.Get1(i).X + f.Get2(i).X; }),
            Look(world, world.GetFilter<::Healthy>(), [](auto& f, int i) { return f.Get1(i).Y + f.Get2(i).Value; }),
            Look(world, world.GetFilter<FrozenAt>(), [](auto& f, int i) { return f.Get1(i).X; }),
            Look(world, world.GetFilter<::Free>(), [](auto& f, int i) { return f.Get1(i).X; }),
        };
    }

    // A repeatable pseudo-random index below n, which must not be 0. The product wraps at 32 bits,
    // and the shift drops the low bits, the least random ones of such a generator. From state 5
    // the new state is 1022226848; shifted by 8 that is 3993073, and modulo 600 it picks 73.
    std::uint32_t Next(std::uint32_t& state, std::size_t n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint32_t>((state >> 8) % n);
    }

    enum class Layout
    {
        Contiguous,
        OneLeaver,
        Churned,
        Shared,    // a second filter over the same pools, in its own order
        Tagged,    // a tag in the include set of a filter the churn reaches
        Excluded,  // churned, and members leave and come back through an excluded type
    };

    // Every filter exists before the entities; the layout decides what happens to them after.
    std::vector<Ecs::Entity> Shape(Ecs::World& world, Layout layout)
    {
        (void)LookAll(world);
        std::vector<Ecs::Entity> live;
        const auto make = [&] {
            Ecs::Entity e = world.NewEntity();
            // The values are derived from the entity's index, so a value that ends up with the
            // wrong entity shows in the comparison.
            e.Get<Position>() = {static_cast<float>(e.Index), static_cast<float>(live.size())};
            e.Get<Velocity>().X = static_cast<float>(e.Index) * 2;
            live.push_back(e);
        };
        for (int i = 0; i < 600; ++i)
            make();
        std::uint32_t state = 5;
        switch (layout)
        {
        case Layout::Contiguous:
            break;
        case Layout::OneLeaver:
            // Losing Velocity takes the entity out of Moving, and the last member fills the hole
            // at the front. Getting it back makes the entity rejoin at the end, so two members are
            // out of order.
            live[0].Del<Velocity>();
            live[0].Get<Velocity>().X = 7;
            break;
        case Layout::Churned:
        case Layout::Tagged:
        case Layout::Shared:
        case Layout::Excluded:
            for (int k = 0; k < 200; ++k)
            {
                // Destroys 200 random entities of the 600 and drops their handles, so live keeps
                // only valid ones. The 200 made next bring the number back to 600, in an order
                // that no longer follows creation.
                const std::size_t at = Next(state, live.size());
                live[at].Destroy();
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            }
            for (int k = 0; k < 200; ++k)
                make();
            if (layout == Layout::Shared)
                for (int k = 0; k < 300; ++k)  // joins Healthy in an order of its own
                    live[Next(state, live.size())].Get<Health>().Value = k;
            if (layout == Layout::Tagged)
                for (int k = 0; k < 150; ++k)
                    live[Next(state, live.size())].Get<FrozenTag>();
            if (layout == Layout::Excluded)
                for (int k = 0; k < 400; ++k)
                {
                    // Toggles the tag: gaining it takes the entity out of Free, losing it brings
                    // the entity back at another place in the order.
                    const Ecs::Entity e = live[Next(state, live.size())];
                    if (e.Has<FrozenTag>())
                        e.Del<FrozenTag>();
                    else
                        e.Get<FrozenTag>();
                }
            break;
        }
        return live;
    }
}

TEST(Compact, ChangesNothingAFilterOrAHandleCanSee)
{
    for (const Layout layout :
         {Layout::Contiguous, Layout::OneLeaver, Layout::Churned, Layout::Shared, Layout::Tagged, Layout::Excluded})
    {
        SCOPED_TRACE("layout " + std::to_string(static_cast<int>(layout)));
        Ecs::World world;
        const std::vector<Ecs::Entity> live = Shape(world, layout);
        const Views before = LookAll(world);
        // CompactAll does not wait for a minimum of changes, so even OneLeaver has to move
        // something here.
        const bool moved = world.CompactAll();
        EXPECT_EQ(moved, layout != Layout::Contiguous) << "only the contiguous layout is already in order";
        EXPECT_EQ(LookAll(world), before);

        // The largest filter ordered its pools: its prefix in storage covers every member.
        auto& moving = world.GetFilter<Moving>();
        EXPECT_TRUE(moving.IsContiguous());
        EXPECT_EQ(moving.RunCount(), 1u);

        // The pools keep working as before: adds, removes and re-adds after the move.
        for (std::size_t k = 0; k < live.size(); k += 7)
        {
            // Every seventh entity leaves and rejoins Moving. The value is restored after the
            // check, so the data stays derived from the index.
            live[k].Del<Velocity>();
            EXPECT_EQ(live[k].Get<Velocity>().X, 0) << "a re-added component starts from its default";
            live[k].Get<Velocity>().X = static_cast<float>(live[k].Index) * 2;
        }
        Ecs::Entity fresh = world.NewEntity();
        fresh.Get<Position>().X = 9;
        fresh.Get<Velocity>().X = 1;
        // A new member joins at the end, so the last place must read the 9 just written.
        EXPECT_EQ(moving.Get1(moving.Count() - 1).X, 9);
        for (int i = 0; i < moving.Count(); ++i)
            ASSERT_EQ(&moving.Get2(i), &world.Get<Velocity>(moving.GetEntity(i))) << "member " << i;
    }
}

TEST(Compact, ValuesAndResetStateMoveIntact)
{
    // The counter is static and shared with other tests, so each test that uses it starts it
    // afresh.
    Resettable::Resets = 0;
    Ecs::World world;
    auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Resettable>>>();
    std::vector<Ecs::Entity> all;
    for (int i = 0; i < 300; ++i)
    {
        all.push_back(world.NewEntity());
        all.back().Get<Position>().X = static_cast<float>(i);
        all.back().Get<Resettable>().Value = i;
    }
    // Every third entity drops its reset component (its value goes to the reset state and stays
    // there for its next use); the holes fill from the back, scattering the members.
    for (std::size_t i = 0; i < all.size(); i += 3)
        all[i].Del<Resettable>();
    // Taken after the removals, so that only resets caused by the compaction itself would make a
    // difference.
    const int resetsBefore = Resettable::Resets;

    ASSERT_TRUE(world.Compact()) << "a hundred members moved out of order: enough to compact";
    EXPECT_EQ(Resettable::Resets, resetsBefore) << "moving a value is not removing it";
    EXPECT_TRUE(filter.IsContiguous());
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        // Checked for all 300 entities: the 100 that left the filter still own a Position in the
        // pool being reordered, and their values have to survive as well.
        EXPECT_EQ(all[i].Get<Position>().X, static_cast<float>(i));
        if (i % 3 != 0)
        {
            EXPECT_EQ(all[i].Get<Resettable>().Value, static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < all.size(); i += 3)
        EXPECT_EQ(all[i].Get<Resettable>().Value, -1) << "the re-add finds its slot's reset state";
}

// Compact weighs the number of changes against the size of the pool, while CompactAll moves
// whatever is out of order. Both return whether anything was moved.
TEST(Compact, RunsOnlyWhenEnoughMembersChangedOrder)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Moving>();
    std::vector<Ecs::Entity> all;
    for (int i = 0; i < 2000; ++i)
    {
        all.push_back(world.NewEntity());
        all.back().Get<Position>();
        all.back().Get<Velocity>();
    }
    EXPECT_FALSE(world.Compact()) << "members made in order are in order";
    all[0].Destroy();
    all[1].Destroy();
    EXPECT_FALSE(world.Compact()) << "two leavers do not pay for moving two thousand values";
    EXPECT_FALSE(filter.IsContiguous());
    // The same two leavers that Compact declined are enough here.
    EXPECT_TRUE(world.CompactAll());
    EXPECT_TRUE(filter.IsContiguous());

    // Changes out of order past an eighth of the pool, counted since the world last looked.
    for (std::size_t i = 2; i < 2 + 2000 / 8; ++i)
        all[i].Del<Velocity>();
    // The loop took Velocity from entities 2 to 251, 250 of the 1998 left, which passes the eighth
    // at 249.75.
    EXPECT_TRUE(world.Compact());
    EXPECT_TRUE(filter.IsContiguous());
    EXPECT_FALSE(world.Compact()) << "nothing changed since";
}

TEST(Compact, IsRefusedWhileAnyFilterIsWalked)
{
    Ecs::World world;
    auto& moving = world.GetFilter<Moving>();
    auto& healthy = world.GetFilter<Healthy>();
    // Leaves Moving out of order, so a compaction is due and a false result below can only come
    // from the walk. No entity made here has Health, so Healthy walks just the one added next.
    Shape(world, Layout::Churned);
    Ecs::Entity h = world.NewEntity();
    h.Get<Position>();
    h.Get<Health>();
    // The address is kept to show after the walk that the refused calls moved nothing.
    const Position* first = &moving.Get1(0);
    for (int i : healthy)
    {
        (void)i;
        EXPECT_FALSE(world.CompactAll()) << "a walk of another filter holds references into the pools";
        EXPECT_FALSE(world.Compact());
    }
    EXPECT_EQ(&moving.Get1(0), first);
    // A refusal does not forget the pending changes, so the same call succeeds now without any new
    // ones.
    EXPECT_TRUE(world.Compact()) << "still due once the walk has ended";
    EXPECT_TRUE(moving.IsContiguous());
}

TEST(Compact, MemberDestroyedMidWalkReadsAsBefore)
{
    Resettable::Resets = 0;
    Ecs::World world;
    auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Resettable>>>();
    std::vector<Ecs::Entity> all;
    for (int i = 0; i < 200; ++i)
    {
        all.push_back(world.NewEntity());
        all.back().Get<Position>().X = static_cast<float>(i);
        all.back().Get<Resettable>().Value = i;
    }
    for (std::size_t i = 0; i < all.size(); i += 2)
        all[i].Destroy();
    // Destroying every second entity leaves 100 scattered members. Compacting first means the walk
    // below runs over moved storage.
    ASSERT_TRUE(world.Compact());

    std::vector<float> positions;
    std::vector<int> resettables;
    // Index, handle and value are taken before the walk, because the victim is destroyed in its
    // first step and read in its last.
    const int last = filter.Count() - 1;
    const Ecs::Entity victim = filter.GetEntity(last);
    const float victimX = filter.Get1(last).X;
    for (int i : filter)
    {
        if (i == 0)
        {
            // The walk still reaches the victim's place 99 steps later. Its storage must stay put
            // until then, so compaction is refused here too.
            victim.Destroy();
            EXPECT_FALSE(world.Compact());
        }
        positions.push_back(filter.Get1(i).X);
        resettables.push_back(filter.Get2(i).Value);
    }
    EXPECT_EQ(positions.back(), victimX) << "the destroyed member's value stays where the walk reads it";
    EXPECT_EQ(resettables.back(), -1) << "its reset component shows the reset state";
    // Once the walk has ended the victim is out of the filter: 100 members have become 99, which
    // equals the last index taken before.
    EXPECT_EQ(filter.Count(), last);
}
