// Filter membership, order and the deferred-change rule during walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/Ecs.h"
#include "ecs/EcsTestTypes.h"

using namespace EcsTest;
using Moving = Ecs::Filter<Ecs::Inc<Position, Velocity>, Ecs::Exc<FrozenTag>>;
using Positions = Ecs::Filter<Ecs::Inc<Position>>;

namespace
{
    // Reads by position and not by range-for, so it starts no walk and defers no changes. The
    // result holds slot indices in filter order.
    std::vector<std::uint32_t> Order(Ecs::FilterBase& filter)
    {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < filter.Count(); ++i)
            out.push_back(filter.GetEntity(i).Index);
        return out;
    }

    // X records the order of creation, so tests can recognise a member by value after the filter
    // has moved it.
    std::vector<Ecs::Entity> MakeWithPositions(Ecs::World& world, int n)
    {
        std::vector<Ecs::Entity> out;
        for (int i = 0; i < n; ++i)
        {
            out.push_back(world.NewEntity());
            out.back().Get<Position>().X = static_cast<float>(i);
        }
        return out;
    }
}

TEST(Filter, HoldsExactlyIncludedAndNotExcluded)
{
    Ecs::World world;
    // Requested before any entity exists, so membership here comes from component changes alone
    // and not from an initial scan.
    auto& filter = world.GetFilter<Moving>();
    Ecs::Entity a = world.NewEntity();
    a.Get<Position>();
    EXPECT_TRUE(filter.IsEmpty());
    a.Get<Velocity>().X = 2;
    ASSERT_EQ(filter.Count(), 1);
    // Get2 reads the second type of the Inc list, here Velocity, for the member at the given
    // position.
    EXPECT_EQ(filter.Get2(0).X, 2);
    // Both included types are still held; the excluded tag alone removes the entity, and deleting
    // the tag brings it back.
    a.Get<FrozenTag>();
    EXPECT_TRUE(filter.IsEmpty());
    a.Del<FrozenTag>();
    EXPECT_EQ(filter.Count(), 1);
    a.Del<Velocity>();
    EXPECT_TRUE(filter.IsEmpty());
}

TEST(Filter, SameSetsGiveOneInstanceAndLateFilterSeesCurrentMembers)
{
    Ecs::World world;
    auto entities = MakeWithPositions(world, 3);
    entities[1].Get<Velocity>();
    // Only entities[1] holds both types by now, so a filter created this late must pick it up by
    // looking at existing entities.
    auto& late = world.GetFilter<Moving>();
    // Equal addresses mean that callers with the same sets share one member list and one walk
    // lock.
    EXPECT_EQ(&late, &world.GetFilter<Moving>());
    ASSERT_EQ(late.Count(), 1);
    EXPECT_EQ(late.GetEntity(0), entities[1]);
}

TEST(Filter, LeaverHoleIsFilledByLastMember)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 5);  // order 0 1 2 3 4
    e[1].Del<Position>();                  // 0 4 2 3
    EXPECT_EQ(Order(filter), (std::vector<std::uint32_t>{e[0].Index, e[4].Index, e[2].Index, e[3].Index}));
    e[3].Destroy();  // last leaves: 0 4 2
    // e[1] lost its only component and e[3] was destroyed, so both slots are free. f may take
    // either, which is why the expected order is written with f.Index.
    Ecs::Entity f = world.NewEntity();
    f.Get<Position>();  // joins at the end
    EXPECT_EQ(Order(filter), (std::vector<std::uint32_t>{e[0].Index, e[4].Index, e[2].Index, f.Index}));
}

TEST(Filter, ChangesDuringWalkAreDeferredAndVisitedCountFixed)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 3);
    std::vector<float> seen;
    for (int i : filter)
    {
        // Read before the changes below, so the first value is taken while e[0] is still alive.
        seen.push_back(filter.Get1(i).X);
        if (i == 0)
        {
            Ecs::Entity joiner = world.NewEntity();
            joiner.Get<Position>().X = 99;
            e[0].Destroy();  // stays listed, dead, until the walk ends
            EXPECT_EQ(filter.Count(), 3);
            EXPECT_FALSE(filter.GetEntity(0).IsAlive());
        }
    }
    // The joiner's 99 is missing: the number of members to visit was fixed when the walk began.
    EXPECT_EQ(seen, (std::vector<float>{0, 1, 2}));
    // Applied in order: the join appends, then the leave moves the last member into slot 0.
    ASSERT_EQ(filter.Count(), 3);
    // By X, 0 1 2 becomes 0 1 2 99 and then 99 1 2. Applying the leave first would give 2 1 99.
    EXPECT_EQ(filter.Get1(0).X, 99);
    EXPECT_EQ(filter.Get1(1).X, 1);
    EXPECT_EQ(filter.Get1(2).X, 2);
}

TEST(Filter, NestedWalkAppliesChangesWhenOutermostEnds)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 2);
    int inner = 0;
    for (int i : filter)
    {
        for (int j : filter)
        {
            ++inner;
            // Done only on the very first inner step, so the change stays pending through the rest
            // of both walks.
            if (i == 0 && j == 0)
                e[1].Del<Position>();
        }
        EXPECT_EQ(filter.Count(), 2) << "inner walk ended but the outer one still runs";
    }
    // Two outer steps with two inner steps each. Had the change been applied when the first inner
    // walk ended, the second would have visited one member.
    EXPECT_EQ(inner, 4);
    EXPECT_EQ(filter.Count(), 1);
}

TEST(Filter, JoinThenLeaveDuringWalkLeavesNoTrace)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 1);
    Ecs::Entity extra;
    for (int i : filter)
    {
        (void)i;
        extra = world.NewEntity();
        extra.Get<Position>();
        // Health keeps the entity alive when Position goes, so this tests a join and a leave
        // without a death.
        extra.Get<Health>();
        extra.Del<Position>();
    }
    // Both changes were still queued when the walk ended, and together they must cancel out.
    EXPECT_EQ(Order(filter), (std::vector<std::uint32_t>{e[0].Index}));
    EXPECT_TRUE(extra.IsAlive());
}

TEST(Filter, DestroyedSlotIsNotReusedDuringAnyWalk)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 1);
    for (int i : filter)
    {
        (void)i;
        const std::uint32_t freed = e[0].Index;
        e[0].Destroy();
        // If the freed slot were handed out now, the filter would list a dead member and a new
        // entity under the same index.
        Ecs::Entity fresh = world.NewEntity();
        EXPECT_NE(fresh.Index, freed);
    }
    Ecs::Entity after = world.NewEntity();
    EXPECT_EQ(after.Index, e[0].Index) << "reused once the walk ended";
}

TEST(Filter, WalkEndedByBreakStillAppliesChanges)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Positions>();
    auto e = MakeWithPositions(world, 3);
    for (int i : filter)
    {
        // Position and creation order agree before any change, so i also indexes e.
        e[static_cast<std::size_t>(i)].Del<Position>();
        break;
    }
    // A break skips the comparison that normally ends the loop, so the unlock must come from
    // destroying the loop's own objects.
    EXPECT_FALSE(filter.IsLocked());
    EXPECT_EQ(filter.Count(), 2);
}

TEST(Filter, EachVisitsEveryMemberContiguousOrScatteredWithDeferredChanges)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Velocity>>>();
    std::vector<Ecs::Entity> e;
    for (int i = 0; i < 4; ++i)
    {
        e.push_back(world.NewEntity());
        e.back().Get<Position>().X = static_cast<float>(i);
        e.back().Get<Velocity>().X = 10;
    }
    EXPECT_TRUE(filter.IsContiguous());
    int visits = 0;
    filter.Each([&](Position& p, Velocity& v) {
        p.X += v.X;
        if (++visits == 1)
            e[3].Del<Velocity>();  // deferred: still visited
    });
    EXPECT_EQ(visits, 4);
    EXPECT_EQ(filter.Count(), 3);
    EXPECT_TRUE(filter.IsContiguous()) << "the last member leaving keeps the run";
    // e[2] started at X 2 and one visit added its velocity of 10.
    EXPECT_EQ(e[2].Get<Position>().X, 12);

    e[0].Del<Velocity>();  // a hole filled from the back scatters the members
    EXPECT_FALSE(filter.IsContiguous());
    std::vector<float> seen;
    filter.Each([&](Position& p, Velocity&) { seen.push_back(p.X); });
    // Removing e[0] from 0 1 2 moves e[2] to the front, so the order is 2 1 and the X values are
    // 12 and 11.
    EXPECT_EQ(seen, (std::vector<float>{12, 11}));
}

TEST(Filter, LinearReadsAndRunsMatchTheIndexListThroughRandomChurn)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Velocity>>>();
    std::vector<Ecs::Entity> live;
    // A fixed seed makes every run take the same 600 steps, so a failure at a given step can be
    // repeated.
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the modulo. n must not be 0.
        return (state >> 8) % n;
    };
    for (int step = 0; step < 600; ++step)
    {
        // Mostly joins early, then leaves from anywhere, rejoins and fresh entities.
        const std::uint32_t roll = next(10);
        // Before step 200, rolls 0 to 7 create and 8 to 9 rejoin, so nothing is destroyed. Later,
        // 0 to 3 create, 4 to 7 destroy and 8 to 9 rejoin. An empty list always creates, which
        // keeps the other branches from calling next(0).
        if (live.empty() || roll < (step < 200 ? 8u : 4u))
        {
            Ecs::Entity e = world.NewEntity();
            e.Get<Position>().X = static_cast<float>(e.Index);
            e.Get<Velocity>().X = static_cast<float>(e.Index) * 2;
            live.push_back(e);
        }
        else if (roll < 8)
        {
            const std::size_t at = next(static_cast<std::uint32_t>(live.size()));
            live[at].Destroy();
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        else
        {
            const Ecs::Entity e = live[next(static_cast<std::uint32_t>(live.size()))];
            // Position stays, so the entity survives. It gives up its place to the last member and
            // rejoins at the end with the same Velocity value.
            e.Del<Velocity>();
            e.Get<Velocity>().X = static_cast<float>(e.Index) * 2;
        }
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(filter.Count(), static_cast<int>(live.size()));

        // A run is a stretch of members whose indices rise by one. Indices 4 5 9 10 11 give starts
        // 0 and 2, so RunCount is 2, RunEnd(0) is 2 and RunEnd(2) is 5.
        std::vector<std::size_t> runStarts;
        for (int i = 0; i < filter.Count(); ++i)
        {
            const Ecs::Entity e = filter.GetEntity(i);
            // Compares addresses, since equal values could also come from a copy or from another
            // entity's component.
            ASSERT_EQ(&filter.Get1(i), &world.Get<Position>(e));
            ASSERT_EQ(&filter.Get2(i), &world.Get<Velocity>(e));
            if (i == 0 || e.Index != filter.GetEntity(i - 1).Index + 1)
                runStarts.push_back(static_cast<std::size_t>(i));
        }
        ASSERT_EQ(filter.RunCount(), runStarts.size());
        for (std::size_t r = 0; r < runStarts.size(); ++r)
        {
            const std::size_t end = r + 1 < runStarts.size() ? runStarts[r + 1] : live.size();
            EXPECT_EQ(filter.RunEnd(runStarts[r]), end) << "run " << r;
        }
        // The prefix may be shorter than the first run but not longer, or reads based on it would
        // run past consecutive members.
        EXPECT_LE(filter.ConsecutivePrefix(), runStarts.size() > 1 ? static_cast<int>(runStarts[1]) : filter.Count());

        std::vector<float> walked;
        for (int i : filter)
            walked.push_back(filter.Get1(i).X + filter.Get2(i).X);
        std::vector<float> each;
        filter.Each([&](Position& p, Velocity& v) { each.push_back(p.X + v.X); });
        // Each sum is three times the entity's index, so it differs between live members and a
        // change of order cannot go unnoticed.
        ASSERT_EQ(each, walked) << "Each visits the members in filter order";
    }
}

// Filters well past the read-ahead distance, in the layouts a level leaves behind: every member's
// components are the ones its handle reaches, by range-for and by Each, up to the last member.
TEST(Filter, LargeFiltersReadEveryMemberInEveryLayout)
{
    enum class Layout
    {
        Contiguous,
        OneLeaver,
        Churned,
        AllScattered,
    };
    for (const Layout layout : {Layout::Contiguous, Layout::OneLeaver, Layout::Churned, Layout::AllScattered})
    {
        SCOPED_TRACE("layout " + std::to_string(static_cast<int>(layout)));
        Ecs::World world;
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Velocity>>>();
        std::vector<Ecs::Entity> made;
        // X is the index and the velocity twice the index, so each member's sum is its own. The
        // sums are small whole numbers, which float holds exactly, so they can be compared with
        // ==.
        const auto make = [&] {
            Ecs::Entity e = world.NewEntity();
            e.Get<Position>().X = static_cast<float>(e.Index);
            e.Get<Velocity>().X = static_cast<float>(e.Index) * 2;
            made.push_back(e);
        };
        for (int i = 0; i < 3000; ++i)
            make();
        std::uint32_t state = 99;
        const auto next = [&state](std::size_t n) {
            state = state * 1664525u + 1013904223u;
            return static_cast<std::size_t>(state >> 8) % n;
        };
        if (layout == Layout::OneLeaver)
        {
            // The last member fills place 0 and made[0] rejoins at the end, which leaves one long
            // run with a stray member on either side.
            made[0].Del<Velocity>();
            made[0].Get<Velocity>().X = 0;
        }
        else if (layout != Layout::Contiguous)
        {
            // Destroy a share at random (the last member fills each hole), then make as many anew
            // on the freed indices; scattered all over when most of them go.
            const int rounds = layout == Layout::Churned ? 1 : 6;
            for (int round = 0; round < rounds; ++round)
            {
                for (int k = 0; k < 900; ++k)
                {
                    // made holds 3000 entries at the start of a round and 2100 after its 900
                    // removals, so next is not called with 0.
                    const std::size_t at = next(made.size());
                    made[at].Destroy();
                    made.erase(made.begin() + static_cast<std::ptrdiff_t>(at));
                }
                for (int k = 0; k < 900; ++k)
                    make();
            }
        }
        ASSERT_EQ(filter.Count(), static_cast<int>(made.size()));
        // Only the untouched layout may report contiguous; one leaver is enough to break it.
        EXPECT_EQ(filter.IsContiguous(), layout == Layout::Contiguous);

        // The reference result: each value is reached through the entity's handle and not through
        // the filter's own reads.
        std::vector<float> byHandle;
        for (int i = 0; i < filter.Count(); ++i)
        {
            const Ecs::Entity e = filter.GetEntity(i);
            byHandle.push_back(e.Get<Position>().X + e.Get<Velocity>().X);
        }
        std::vector<float> walked;
        for (int i : filter)
        {
            ASSERT_EQ(&filter.Get1(i), &world.Get<Position>(filter.GetEntity(i))) << "member " << i;
            walked.push_back(filter.Get1(i).X + filter.Get2(i).X);
        }
        std::vector<float> each;
        filter.Each([&](Position& p, Velocity& v) { each.push_back(p.X + v.X); });
        EXPECT_EQ(walked, byHandle);
        EXPECT_EQ(each, byHandle);
    }
}
