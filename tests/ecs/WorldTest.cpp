// Entities, components, tags, auto-reset and handle liveness.
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "ecs/EcsTestTypes.h"

using namespace EcsTest;

TEST(World, GetAddsDefaultValueAndWritesInPlace)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    EXPECT_FALSE(e.Has<Health>());
    // The first Get adds the component; the Gets after it return the same one, so the 7 written
    // below is read back.
    EXPECT_EQ(e.Get<Health>().Value, 100);
    e.Get<Health>().Value = 7;
    EXPECT_TRUE(e.Has<Health>());
    EXPECT_EQ(e.Get<Health>().Value, 7);
}

TEST(World, ReaddedComponentStartsFromDefault)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    // Position keeps the entity alive while Health is deleted and added again.
    e.Get<Position>();
    e.Get<Health>().Value = 3;
    e.Del<Health>();
    EXPECT_EQ(e.Get<Health>().Value, 100);
}

TEST(World, DeletingLastComponentDestroysEntity)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    e.Get<Position>();
    // A tag counts as a component, so it alone holds the entity alive once Position is gone.
    e.Get<FrozenTag>();
    e.Del<Position>();
    EXPECT_TRUE(e.IsAlive());
    e.Del<FrozenTag>();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(world.LiveEntityCount(), 0);
}

TEST(World, DeletingAbsentComponentDoesNothing)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    e.Get<Position>();
    e.Del<Health>();
    EXPECT_TRUE(e.IsAlive());
    // The count must not drop for a type that was not there, or a later delete would end the
    // entity too early.
    EXPECT_EQ(world.ComponentCount(e), 1);
}

TEST(World, StaleHandleNeverNamesRecycledEntity)
{
    Ecs::World world;
    Ecs::Entity old = world.NewEntity();
    old.Get<Health>().Value = 1;
    old.Destroy();
    Ecs::Entity reused = world.NewEntity();
    reused.Get<Health>().Value = 2;
    EXPECT_EQ(reused.Index, old.Index);
    EXPECT_FALSE(old.IsAlive());
    // Both handles share index and world, so the generation alone tells them apart.
    EXPECT_NE(old, reused);
    EXPECT_FALSE(old.Has<Health>());
    old.Del<Health>();  // a dead handle touches nothing
    EXPECT_EQ(reused.Get<Health>().Value, 2);
}

TEST(World, HandlesOfDestroyedOrFreedWorldAreDead)
{
    // Declared outside the block so that the handle outlives its world.
    Ecs::Entity kept;
    {
        Ecs::World world;
        kept = world.NewEntity();
        kept.Get<Position>();
        world.DestroyWorld();
        EXPECT_TRUE(world.IsDestroyed());
        EXPECT_FALSE(kept.IsAlive());
    }
    Ecs::World next;  // may take the old world's memory
    Ecs::Entity fresh = next.NewEntity();
    fresh.Get<Position>();
    // fresh is the first entity of its world, as kept was of the old one, so their indices may
    // match and the world id has to tell them apart.
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_EQ(kept.Owner(), nullptr);
    EXPECT_FALSE(Ecs::Entity{}.IsAlive());
}

TEST(World, AutoResetRunsOnEveryRemovalPath)
{
    // The counter is static and shared by all tests in the program, so it is set to zero first.
    Resettable::Resets = 0;
    auto world = std::make_unique<Ecs::World>();
    Ecs::Entity a = world->NewEntity();
    a.Get<Position>();
    a.Get<Resettable>().Value = 5;
    // Taken as a baseline so that the checks below do not depend on how many slots the pool
    // creates.
    const int afterCreate = Resettable::Resets;  // pool growth resets fresh slots

    a.Del<Resettable>();
    EXPECT_EQ(Resettable::Resets, afterCreate + 1);
    EXPECT_EQ(a.Get<Resettable>().Value, -1) << "a new one starts from the reset state";

    a.Destroy();
    // Only one more than after the Del: adding the component again did not run the hook, since the
    // slot was already reset on removal.
    EXPECT_EQ(Resettable::Resets, afterCreate + 2);

    Ecs::Entity b = world->NewEntity();
    b.Get<Resettable>().Value = 9;
    world.reset();
    // Freeing the world resets the component b still holds and nothing else; slots already given
    // back are not reset twice.
    EXPECT_EQ(Resettable::Resets, afterCreate + 3);
}

TEST(World, TagsAreReportedButNeedNoStorage)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    e.Get<FrozenTag>();
    EXPECT_TRUE(e.Has<FrozenTag>());
    EXPECT_EQ(world.ComponentCount(e), 1);
    // FrozenTag has no data members and Position has two; the split is settled at compile time.
    static_assert(Ecs::IsTag<FrozenTag>);
    static_assert(!Ecs::IsTag<Position>);
}

TEST(World, EmptyNewEntityIsAliveUntilDestroyed)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    // Having no components does not end an entity by itself; only deleting its last one does, or
    // Destroy.
    EXPECT_TRUE(e.IsAlive());
    e.Destroy();
    EXPECT_FALSE(e.IsAlive());
    e.Destroy();  // twice is harmless
    EXPECT_EQ(world.LiveEntityCount(), 0);
}
