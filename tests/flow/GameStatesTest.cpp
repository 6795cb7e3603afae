// Game-state entities: entry signal for one frame, cleanup of the previous state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/states/StateCleanupSystem.h"
#include "flow/states/StateFactory.h"
#include "support/Pipeline.h"

using namespace Modules::EventGroup;

namespace
{
    // Runs a callback at its place in the pipeline.
    class Probe final : public Ecs::IRunSystem
    {
    public:
        // The callback is stored for good and gets the injected world on each Run, so it needs no
        // world of its own when the probe is made.
        explicit Probe(std::function<void(Ecs::World&)> body) : _body(std::move(body)) {}
        void Inject(Ecs::Injector& in) override { in(_world); }
        void Run() override { _body(*_world); }

    private:
        std::function<void(Ecs::World&)> _body;
        Ecs::World* _world = nullptr;
    };

    using States = Ecs::Filter<Ecs::Inc<GameState>>;
    using Entered = Ecs::Filter<Ecs::Inc<StateEnter>>;

    // Three probes surround the cleanup row: Before and Trackers run ahead of it, After behind it.
    // That mirrors the game's order, in which trackers enter states and handlers react to them
    // after cleanup.
    struct StatesFixture : ::testing::Test
    {
        // The callbacks start as empty lambdas because calling an empty std::function throws, and
        // each test sets only those it needs.
        std::function<void(Ecs::World&)> Before = [](Ecs::World&) {};
        std::function<void(Ecs::World&)> Trackers = [](Ecs::World&) {};
        std::function<void(Ecs::World&)> After = [](Ecs::World&) {};
        TestSupport::Pipeline P;
        void SetUp() override
        {
            // The lambda captures the fixture and looks the member up on every call. A test can
            // therefore swap a callback between steps; passing the member itself would freeze the
            // value it had at set-up.
            P.Add<Probe>([this](Ecs::World& w) { Before(w); });
            P.Add<Probe>([this](Ecs::World& w) { Trackers(w); });
            P.Add<StateCleanupSystem>();
            P.Add<Probe>([this](Ecs::World& w) { After(w); });
            P.OneFrame<StateEnter>();
            P.Init();
        }
    };
}

TEST_F(StatesFixture, EntryLeavesExactlyOneStateAfterTheFrame)
{
    StateFactory::CreateState<NextLevelState>(P.World);
    P.Step();
    // This entry is made inside the frame, ahead of cleanup, so the NextLevelState from the frame
    // before has to go in this same step.
    Trackers = [](Ecs::World& w) { StateFactory::CreateState<GamePlayState>(w); };
    P.Step();
    Trackers = [](Ecs::World&) {};
    EXPECT_EQ(P.World.GetFilter<States>().Count(), 1);
    EXPECT_EQ(P.World.GetFilter<Entered>().Count(), 0);
    EXPECT_EQ(P.World.GetFilter<Ecs::Filter<Ecs::Inc<GamePlayState>>>().Count(), 1);
    EXPECT_TRUE(P.World.GetFilter<Ecs::Filter<Ecs::Inc<NextLevelState>>>().IsEmpty());
}

// Cleanup spares the states entered in the current frame, however many there are: of the three
// alive after the trackers, only the older GamePlayState is removed.
TEST_F(StatesFixture, TwoEntriesInOneFrameBothSurviveUntilTheNextEntry)
{
    StateFactory::CreateState<GamePlayState>(P.World);
    P.Step();
    int handlersSeen = 0;
    Trackers = [](Ecs::World& w) {
        StateFactory::CreateState<RoundCompletedState>(w);
        StateFactory::CreateState<RoundFailedState>(w);
    };
    After = [&](Ecs::World& w) { handlersSeen = w.GetFilter<Entered>().Count(); };
    P.Step();
    EXPECT_EQ(handlersSeen, 2);
    EXPECT_EQ(P.World.GetFilter<States>().Count(), 2);

    // Now both earlier states are old, and the single new entry clears the two of them together,
    // leaving 1.
    Trackers = [](Ecs::World& w) { StateFactory::CreateState<NextLevelState>(w); };
    P.Step();
    EXPECT_EQ(P.World.GetFilter<States>().Count(), 1);
}

TEST_F(StatesFixture, EntryBetweenFramesIsSeenByEverySystemOfTheNextFrame)
{
    // This step uses up the first entry before the probes start to count, so the numbers below
    // belong to the second entry alone.
    StateFactory::CreateState<GamePlayState>(P.World);
    P.Step();
    std::vector<int> seen;
    Before = [&](Ecs::World& w) { seen.push_back(w.GetFilter<Entered>().Count()); };
    After = [&](Ecs::World& w) { seen.push_back(w.GetFilter<Entered>().Count()); };
    StateFactory::CreateState<RoundCompletedState>(P.World);  // as a button press would
    P.Step();
    P.Step();
    // Each frame adds two numbers, one from before cleanup and one from after it: 1, 1 in the
    // frame after the entry and 0, 0 in the one that follows.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0})) << "entry visible for exactly one run";
    EXPECT_EQ(P.World.GetFilter<States>().Count(), 1);
}

// Only the first of the three frames has an entry. If cleanup acted without one, the second frame
// would delete the only state and leave the game with none.
TEST_F(StatesFixture, CleanupWithoutEntryKeepsTheCurrentState)
{
    StateFactory::CreateState<GamePlayState>(P.World);
    for (int i = 0; i < 3; ++i)
        P.Step();
    EXPECT_EQ(P.World.GetFilter<States>().Count(), 1);
}
