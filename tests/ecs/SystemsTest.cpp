// System groups: order, nesting, one-frame steps and injection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/Ecs.h"
#include "ecs/EcsTestTypes.h"

using namespace EcsTest;

namespace
{
    // Shared by all recorders of a test, so the order of Lines is the order in which the systems
    // ran.
    struct Journal
    {
        std::vector<std::string> Lines;
    };

    // Takes part in both phases and writes a line in each. Run also notes how many HitSignal
    // holders exist at that moment, which shows where in the frame it ran.
    class Recorder final : public Ecs::IInitSystem, public Ecs::IRunSystem
    {
    public:
        explicit Recorder(std::string name) : _name(std::move(name)) {}
        // Each pointer is filled by its type: the Journal a test registers with Inject, the
        // group's world and that world's HitSignal filter.
        void Inject(Ecs::Injector& in) override { in(_journal, _world, _hits); }
        void Init() override { _journal->Lines.push_back("init " + _name); }
        void Run() override
        {
            _journal->Lines.push_back("run " + _name + " hits=" + std::to_string(_hits->Count()));
        }
        Ecs::World* World() const { return _world; }

    private:
        std::string _name;
        // Init and Run use this without a null check, so a test that adds a Recorder must register
        // a Journal before calling Init.
        Journal* _journal = nullptr;
        Ecs::World* _world = nullptr;
        Ecs::Filter<Ecs::Inc<HitSignal>>* _hits = nullptr;
    };

    class Emitter final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_world); }
        // The new entity holds nothing but the signal, so deleting the signal also ends the
        // entity.
        void Run() override { _world->NewEntity().Get<HitSignal>(); }

    private:
        Ecs::World* _world = nullptr;
    };

    // Constructor configuration is left as built; an undeclared object stays null.
    class Configured final : public Ecs::IRunSystem
    {
    public:
        explicit Configured(int speed) : Speed(speed) {}
        // No test registers a std::string, so this request finds nothing and the pointer keeps its
        // null.
        void Inject(Ecs::Injector& in) override { in(_missing); }
        void Run() override {}
        int Speed;
        std::string* _missing = nullptr;
    };
}

TEST(Systems, InitInjectsWholeTreeThenInitsInOrderWithNestedGroupsInPlace)
{
    Ecs::World world;
    Journal journal;
    Ecs::Systems root(world);
    root.Add<Recorder>("a");
    auto nested = std::make_unique<Ecs::Systems>(world, "Nested");
    nested->Add<Recorder>("b");
    root.Add(std::move(nested));
    root.Add<Recorder>("c");
    // Registered on the root only and after all members were added; the nested "b" still gets it
    // when Init runs.
    root.Inject(journal);
    root.Init();
    root.Run();
    // All init lines come before the first run line, and "b" stands between "a" and "c", where its
    // group was added.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"init a", "init b", "init c", "run a hits=0",
                                                       "run b hits=0", "run c hits=0"}));
}

TEST(Systems, OneFrameSignalSeenByLaterSystemsAndGoneNextRun)
{
    Ecs::World world;
    Journal journal;
    Ecs::Systems root(world);
    auto endFrame = std::make_unique<Ecs::Systems>(world, "EndFrame");
    endFrame->OneFrame<HitSignal>();
    root.Add<Recorder>("before");
    root.Add<Emitter>();
    root.Add<Recorder>("after");
    root.Add(std::move(endFrame));
    root.Inject(journal);
    root.Init();
    root.Run();
    root.Run();
    EXPECT_EQ(journal.Lines[2], "run before hits=0");
    EXPECT_EQ(journal.Lines[3], "run after hits=1");
    EXPECT_EQ(journal.Lines[4], "run before hits=0") << "removed at the end of the run";
    EXPECT_EQ(world.LiveEntityCount(), 0) << "signal-only entities die with their signal";
}

TEST(Systems, OneFrameStepRunsAtItsPlaceInTheGroup)
{
    Ecs::World world;
    Journal journal;
    Ecs::Systems root(world);
    root.Add<Emitter>();
    // Added between the emitter and the recorder, so the signal is already gone when "late" counts
    // it.
    root.OneFrame<HitSignal>();
    root.Add<Recorder>("late");
    root.Inject(journal);
    root.Init();
    root.Run();
    EXPECT_EQ(journal.Lines.back(), "run late hits=0");
}

TEST(Systems, OneFrameKeepsEntitiesThatHoldOtherComponents)
{
    Ecs::World world;
    Ecs::Systems root(world);
    root.OneFrame<HitSignal>();
    root.Init();
    // Created after Init, so the step has to find the holders on each run and not once at setup.
    Ecs::Entity e = world.NewEntity();
    e.Get<Position>();
    e.Get<HitSignal>();
    root.Run();
    // Position is still held, so losing the signal is not the loss of the last component.
    EXPECT_TRUE(e.IsAlive());
    EXPECT_FALSE(e.Has<HitSignal>());
}

TEST(Systems, InjectionReachesNestedGroupsAndLeavesOthersAlone)
{
    Ecs::World world;
    Journal journal;
    Ecs::Systems root(world);
    auto nested = std::make_unique<Ecs::Systems>(world);
    // The reference stays valid after the move below, which passes on ownership of the group but
    // does not relocate it or its members.
    auto& deep = nested->Add<Recorder>("deep");
    auto& configured = nested->Add<Configured>(42);
    root.Add(std::move(nested));
    root.Inject(journal);
    root.Init();
    EXPECT_EQ(deep.World(), &world);
    // Configured implements only IRunSystem, so "init deep" is the only line.
    EXPECT_EQ(journal.Lines, std::vector<std::string>{"init deep"});
    EXPECT_EQ(configured.Speed, 42);
    EXPECT_EQ(configured._missing, nullptr);
}

TEST(Systems, DestroyDropsMembersAndLeavesWorld)
{
    Ecs::World world;
    Ecs::Entity e = world.NewEntity();
    e.Get<Position>();
    Ecs::Systems root(world);
    root.Add<Emitter>();
    root.Init();
    root.Destroy();
    // Running a destroyed group is allowed and does nothing, as it has no members left.
    root.Run();
    EXPECT_TRUE(root.Members().empty());
    // The group only refers to the world, so entities made before Destroy live on.
    EXPECT_TRUE(e.IsAlive());
}
