// Release-build safety: what a dead handle, a walk over dying members and a pool growing
// under Each may and may not do. None of it relies on assert, so it holds in every build.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ecs/Ecs.h"
#include "ecs/EcsTestTypes.h"

using namespace EcsTest;

namespace
{
    // Collects what the framework reports, and puts the previous handler back.
    class ErrorCapture
    {
    public:
        // Messages is declared before _previous, so the vector already exists when this
        // initializer installs a handler that writes to it.
        ErrorCapture()
            : _previous(Ecs::SetErrorHandler([this](const std::string& m) { Messages.push_back(m); }))
        {
        }
        // Runs before Messages is destroyed, so the lambda holding this is uninstalled while its
        // target still exists.
        ~ErrorCapture() { Ecs::SetErrorHandler(_previous); }
        // The installed lambda points at this one object. A copy would collect nothing and would
        // put the previous handler back a second time.
        ErrorCapture(const ErrorCapture&) = delete;
        ErrorCapture& operator=(const ErrorCapture&) = delete;
        std::vector<std::string> Messages;

    private:
        Ecs::ErrorHandler _previous;
    };

    // A world with a live entity the misuse must not reach.
    struct Scene
    {
        // Held by pointer so that a case can free a whole world in the middle of a test, as "world
        // gone" does with Other.
        std::unique_ptr<Ecs::World> World = std::make_unique<Ecs::World>();
        std::unique_ptr<Ecs::World> Other = std::make_unique<Ecs::World>();
        Ecs::Entity Bystander;  // holds Health 7 and Position
    };

    struct DeadCase
    {
        const char* Name;
        // Makes the dead handle; may make the bystander take over its slot.
        std::function<Ecs::Entity(Scene&)> Make;
    };

    // Velocity and FrozenTag are left out on purpose: if a dead handle's Get reached this entity,
    // either type would show up as a third component.
    Ecs::Entity MakeBystander(Ecs::World& world)
    {
        Ecs::Entity e = world.NewEntity();
        e.Get<Health>().Value = 7;
        e.Get<Position>();
        return e;
    }

    // The list is built once, but each Make runs against the Scene it is given, so no case sees
    // entities left by another. Make must set Bystander and return a handle that is already dead.
    const std::vector<DeadCase>& DeadCases()
    {
        static const std::vector<DeadCase> cases{
            {"destroyed, slot taken by the next entity",
             [](Scene& s) {
                 Ecs::Entity dead = s.World->NewEntity();
                 dead.Get<Velocity>();
                 dead.Destroy();
                 s.Bystander = MakeBystander(*s.World);
                 // If the slot were not reused, writes through the dead handle could not land on
                 // the bystander and the case would prove nothing.
                 EXPECT_EQ(s.Bystander.Index, dead.Index) << "the case needs the slot reused";
                 return dead;
             }},
            {"destroyed, slot still free",
             [](Scene& s) {
                 // The bystander comes first here, so it cannot take the slot that dead gives up
                 // below.
                 s.Bystander = MakeBystander(*s.World);
                 Ecs::Entity dead = s.World->NewEntity();
                 dead.Get<Velocity>();
                 dead.Del<Velocity>();  // its last component: the entity dies
                 return dead;
             }},
            {"null handle",
             [](Scene& s) {
                 s.Bystander = MakeBystander(*s.World);
                 return Ecs::Entity{};
             }},
            {"handle of another world",
             [](Scene& s) {
                 s.Bystander = MakeBystander(*s.World);
                 Ecs::Entity foreign = s.Other->NewEntity();
                 foreign.Get<Velocity>();
                 foreign.Destroy();
                 // Index and generation are the bystander's own and only the world id differs, so
                 // a liveness check that skipped the id would reach the live entity.
                 return Ecs::Entity{s.Bystander.Index, s.Bystander.Generation, s.Other->Id()};
             }},
            {"world destroyed",
             [](Scene& s) {
                 Ecs::Entity dead = s.Other->NewEntity();
                 dead.Get<Velocity>();
                 // The World object still exists after this call, unlike in the next case, where
                 // the object itself is freed.
                 s.Other->DestroyWorld();
                 s.Bystander = MakeBystander(*s.World);
                 return dead;
             }},
            {"world gone",
             [](Scene& s) {
                 Ecs::Entity dead = s.Other->NewEntity();
                 dead.Get<Velocity>();
                 // The handle outlives the World object, so its liveness has to be decided without
                 // reading that object.
                 s.Other.reset();
                 s.Bystander = MakeBystander(*s.World);
                 return dead;
             }},
        };
        return cases;
    }

    // The bystander is exactly as made, and a fresh entity inherits nothing.
    void ExpectNothingLeaked(Scene& s, const char* name)
    {
        SCOPED_TRACE(name);
        // A fatal failure leaves only this helper; the caller's loop goes on to the next case.
        ASSERT_TRUE(s.Bystander.IsAlive());
        // The value tells what went wrong: 99 or 98 would be a write through the dead handle, 100
        // a component that was removed and added again.
        EXPECT_EQ(s.Bystander.Get<Health>().Value, 7);
        EXPECT_FALSE(s.Bystander.Has<Velocity>());
        EXPECT_FALSE(s.Bystander.Has<FrozenTag>());
        EXPECT_EQ(s.World->ComponentCount(s.Bystander), 2);
        // The bystander is the only entity left in World, so a Get on a dead handle that revived
        // or created an entity would make this 2.
        EXPECT_EQ(s.World->LiveEntityCount(), 1);

        // The filter is first requested here and gathers its members from the current state, so a
        // stray Velocity on an existing entity would be found.
        auto& withVelocity = s.World->GetFilter<Ecs::Filter<Ecs::Inc<Velocity>>>();
        EXPECT_TRUE(withVelocity.IsEmpty());
        // A new entity may take the slot the dead handle names, so anything written there by
        // mistake would surface as a component it never asked for.
        Ecs::Entity fresh = s.World->NewEntity();
        EXPECT_EQ(s.World->ComponentCount(fresh), 0);
        EXPECT_FALSE(fresh.Has<Velocity>());
        EXPECT_FALSE(fresh.Has<Health>());
        // The slot counter is exact: the last component deleted ends the entity, not earlier.
        fresh.Get<Position>();
        fresh.Get<FrozenTag>();
        // Two adds and one delete must leave a count of 1. Had the dead handle's calls shifted the
        // counter, the entity would die here or outlive the next delete.
        fresh.Del<FrozenTag>();
        EXPECT_TRUE(fresh.IsAlive());
        EXPECT_EQ(s.World->ComponentCount(fresh), 1);
        fresh.Del<Position>();
        EXPECT_FALSE(fresh.IsAlive());
    }
}

TEST(DeadHandle, EveryOperationTouchesNoEntityAndGetIsReportedOnce)
{
    for (const DeadCase& c : DeadCases())
    {
        SCOPED_TRACE(c.Name);
        // Declared before the Scene so that it is destroyed after it, and reports made while the
        // worlds are torn down are still collected.
        ErrorCapture errors;
        Scene s;
        const Ecs::Entity dead = c.Make(s);
        // Precondition for all that follows: with a live handle the calls below would be ordinary
        // changes.
        ASSERT_FALSE(dead.IsAlive());

        // Get returns a reference even for a dead handle, so the assignment is valid and lands in
        // a scratch value that belongs to no entity.
        dead.Get<Health>().Value = 99;  // through the handle
        dead.Get<Velocity>().X = 5;     // a type the bystander lacks
        dead.Get<FrozenTag>();
        s.World->Get<Health>(dead).Value = 98;  // through the world, whoever owns the handle
        s.World->Get<Velocity>(dead).X = 4;
        EXPECT_FALSE(dead.Has<Health>());
        EXPECT_FALSE(s.World->Has<Health>(dead));
        // Position and Health are the two types the bystander holds, so a delete that got through
        // would lower its component count from 2.
        dead.Del<Position>();
        s.World->Del<Health>(dead);
        dead.Destroy();
        s.World->Destroy(dead);
        EXPECT_EQ(s.World->ComponentCount(dead), 0);
        EXPECT_FALSE(dead.IsAlive());

        // One message per type, naming it; repeats stay quiet.
        const std::size_t reported = errors.Messages.size();
        // Health and Velocity give one message each. The bound is a minimum, so a message for
        // FrozenTag is allowed as well. Every case expects them again, although earlier cases used
        // the same types.
        EXPECT_GE(reported, 2u);
        for (const std::string& m : errors.Messages)
            EXPECT_NE(m.find("Ecs: Get<"), std::string::npos) << m;
        // Counts the messages that contain the given type name.
        const auto names = [&](const char* type) {
            int n = 0;
            for (const std::string& m : errors.Messages)
                n += m.find(type) != std::string::npos ? 1 : 0;
            return n;
        };
        EXPECT_GE(names("EcsTest::Health"), 1);
        EXPECT_GE(names("EcsTest::Velocity"), 1);
        // Both types have been reported by now, one repeated through the handle and one through
        // the world, so the message count must stay where it was.
        dead.Get<Health>().Value = 1;
        s.World->Get<Velocity>(dead).X = 1;
        EXPECT_EQ(errors.Messages.size(), reported) << "reported once, not on every call";

        ExpectNothingLeaked(s, c.Name);
    }
}

TEST(DeadHandle, GetHandsOutAFreshScratchValueEveryTime)
{
    ErrorCapture errors;
    Ecs::World world;
    Ecs::Entity dead = world.NewEntity();
    dead.Destroy();
    // The 5 goes into a scratch value; the next Get must show 100, the default of Health, and not
    // what was left there.
    dead.Get<Health>().Value = 5;
    EXPECT_EQ(dead.Get<Health>().Value, 100) << "a dead handle reads the default, not an earlier write";
    Ecs::Entity{}.Get<Health>().Value = 6;
    EXPECT_EQ(Ecs::Entity{}.Get<Health>().Value, 100);

    Resettable::Resets = 0;
    // AutoReset sets -1 where the member initializer gives 0, so reading -1 shows the hook ran on
    // the scratch value.
    dead.Get<Resettable>().Value = 3;
    EXPECT_EQ(dead.Get<Resettable>().Value, -1) << "a reset type starts from its reset state";
    // Two Gets, two resets. No pool was grown for the type either, since growth would reset its
    // fresh slots and raise the count.
    EXPECT_EQ(Resettable::Resets, 2);
}

TEST(DeadHandle, WithoutAHandlerTheErrorGoesToStderr)
{
    Ecs::World world;
    Ecs::Entity dead = world.NewEntity();
    dead.Destroy();
    // No ErrorCapture is alive here, so the default handler is in place. Capture starts just
    // before the Get to keep other output out of the compared text.
    testing::internal::CaptureStderr();
    dead.Get<Velocity>();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Ecs: Get<EcsTest::Velocity> on an entity that is not alive"), std::string::npos) << out;
}

TEST(DeadHandle, HandleTakenInAWalkFromAMemberThatDiedStaysDead)
{
    Ecs::World world;
    auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position>>>();
    Ecs::Entity a = world.NewEntity();
    a.Get<Position>();
    Ecs::Entity kept;
    for (int i : filter)
    {
        // The entity dies at once, but its place in the filter and its slot are kept until the
        // walk ends.
        filter.GetEntity(i).Destroy();
        kept = filter.GetEntity(i);  // still listed until the walk ends
        EXPECT_FALSE(kept.IsAlive());
    }
    EXPECT_EQ(kept, a) << "the member's own handle, not the slot's next generation";
    Ecs::Entity next = world.NewEntity();  // takes the slot once the walk has ended
    next.Get<Position>();
    ASSERT_EQ(next.Index, a.Index);
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_NE(kept, next);
    // Collects the report from the Get below, which would otherwise go to stderr.
    ErrorCapture errors;
    kept.Get<Position>().X = 42;
    // Both handles name the same slot, so a write that ignored the generation would show up here
    // as 42.
    EXPECT_EQ(next.Get<Position>().X, 0);
}

TEST(DeadHandle, EachKeepsWritingToLiveStorageWhenThePoolGrowsUnderIt)
{
    // Both layouts are run because a contiguous filter and a scattered one may be read in
    // different ways, and each must survive the reallocation.
    for (const bool scattered : {false, true})
    {
        SCOPED_TRACE(scattered ? "scattered members" : "contiguous members");
        Ecs::World world;
        auto& filter = world.GetFilter<Ecs::Filter<Ecs::Inc<Position, Velocity>>>();
        std::vector<Ecs::Entity> members;
        for (int i = 0; i < 40; ++i)
        {
            members.push_back(world.NewEntity());
            members.back().Get<Position>();
            members.back().Get<Velocity>().X = 1;
        }
        if (scattered)
        {
            // Leaving and rejoining reorders the filter: member 39 fills place 0 and member 0 goes
            // to the end, giving 39 1 2 ... 38 0. Position is untouched, so every X still starts
            // at 0.
            members[0].Del<Velocity>();
            members[0].Get<Velocity>().X = 1;
        }
        bool grown = false;
        filter.Each([&](Position& p, Velocity& v) {
            p.X += v.X;  // before the growth: this call's references die with the old storage
            if (!grown)
            {
                // Set before the loop so that only the first visit grows the pool.
                grown = true;
                // These entities get no Velocity, so they never match the filter; they only force
                // the Position pool to grow.
                for (int i = 0; i < 500; ++i)  // Position storage is reallocated
                    world.NewEntity().Get<Position>();
            }
        });
        // Each X goes from 0 to 1 in a single visit. A member whose addition went to the old
        // storage would still read 0 here.
        for (const Ecs::Entity& e : members)
            EXPECT_EQ(e.Get<Position>().X, 1) << "entity " << e.Index;
    }
}

TEST(DeadHandle, HashSeparatesHandlesThatDifferInAnyField)
{
    const std::hash<Ecs::Entity> hash;
    // Pairs a shift-and-xor hash merges: the index's bit 20 against the world's low bit, and
    // swapped index and generation.
    const std::vector<std::pair<Ecs::Entity, Ecs::Entity>> pairs{
        {{0, 1, 3}, {1u << 20, 1, 2}},
        {{1, 2, 1}, {2, 1, 1}},
        {{7, 1, 1}, {7, 1, 2}},
        {{7, 1, 1}, {7, 2, 1}},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_NE(hash(a), hash(b)) << a.Index << "/" << a.Generation << "/" << a.WorldId;

    // Holds hash values, not handles, so two handles with the same hash shrink the set.
    std::unordered_set<std::size_t> seen;
    int handles = 0;
    for (std::uint32_t world = 1; world <= 3; ++world)
        for (std::uint32_t generation = 1; generation <= 3; ++generation)
            for (std::uint32_t index : {0u, 1u << 20})
                for (std::uint32_t k = 0; k < 2000; ++k, ++handles)
                    seen.insert(hash(Ecs::Entity{index + k, generation, world}));
    // 3 worlds, 3 generations, 2 index ranges and 2000 indices make 36000 handles, and every one
    // must hash to its own value.
    EXPECT_EQ(static_cast<int>(seen.size()), handles);
}
