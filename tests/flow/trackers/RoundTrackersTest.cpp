// Round trackers: completion after the grace period and what holds it back, the win pose,
// failure when the player is gone, and their haptics.
#include <vector>

#include "flow/trackers/EndSleeper.h"

#include "../FlowFixture.h"

namespace FlowTest
{
    using Modules::Vardok::Components::EndSleeper;

    class RoundTrackers : public FlowFixture
    {
    protected:
        // An EndSleeper entity marks that the conditions for completion have been met once and
        // holds the time at which that was.
        [[nodiscard]] int Sleepers() { return Count<EndSleeper>(); }
        // Reads the first entry of the filter without a check, so at least one sleeper has to
        // exist.
        [[nodiscard]] float SleeperTime() { return Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<EndSleeper>>>().Get1(0).Time; }
        [[nodiscard]] bool Playing() { return Current(States::GamePlayState{}); }
        [[nodiscard]] bool Completed() { return Current(States::RoundCompletedState{}); }
    };

    // The first frame without enemies only makes the sleeper; later frames compare the clock with
    // its time. The test has to be greater than 1.2, not equal: at 1.2 the round goes on, at 1.8
    // it completes. Adding 0.6 to itself is an exact doubling, so rounding does not blur the
    // boundary.
    TEST_F(RoundTrackers, CompletionFiresInTheFirstFrameMoreThanTheGraceAfterTheLastEnemy)
    {
        Start();
        ReachPlay();
        Foes[0].Destroy();
        Step(0.6f);  // t = 0: the conditions first hold
        EXPECT_EQ(Sleepers(), 1);
        EXPECT_TRUE(Playing()) << "never completes in the frame the conditions are first met";
        Step(0.6f);  // t = 0.6
        Step(0.6f);  // t = 1.2: exactly the grace does not complete
        EXPECT_TRUE(Playing());
        EXPECT_TRUE(Pulses().empty());
        Step(0.6f);  // t = 1.8
        EXPECT_TRUE(Completed());
        EXPECT_EQ(Sleepers(), 0);
        EXPECT_EQ(Pulses(), std::vector<Engine::HapticKind>{Engine::HapticKind::Success});
        EXPECT_EQ(Served.Screens.back(), (Screen{0, 2}));
        // One more frame with the conditions still met: the game is no longer in play, so no
        // second completion is made.
        Step(0.6f);
        EXPECT_EQ(Count<States::RoundCompletedState>(), 1) << "fires once per round";
    }

    TEST_F(RoundTrackers, PendingWaveOrNewEnemyHoldsCompletionBackWithoutRestartingTheGrace)
    {
        Start();
        ReachPlay();
        Foes[0].Destroy();
        Step(1.0f);  // t = 0: sleeper
        // The component alone stands for a wave still to come. While it exists the round cannot
        // complete, although no enemy is alive and the grace has run out by t = 2.
        const Ecs::Entity wave = Pipe.World.NewEntity();
        wave.Get<AdditionalSpawn>();
        Step(1.0f);  // t = 1
        Step(1.0f);  // t = 2
        // The wave ends and its enemy appears between the same two frames. A frame with neither
        // would complete the round at once, as t = 3 is far past the grace.
        wave.Del<AdditionalSpawn>();
        const Ecs::Entity arrival = MakeEnemy();  // the wave teleports in
        Step(1.0f);  // t = 3
        EXPECT_TRUE(Playing());
        EXPECT_EQ(Sleepers(), 1);
        EXPECT_FLOAT_EQ(SleeperTime(), 0.0f) << "the sleeper stays as it was made";

        arrival.Destroy();
        // The sleeper's time is still 0, so 4 - 0 exceeds 1.2 and the round completes in the first
        // frame without the enemy, with no new wait.
        Step(1.0f);  // t = 4: conditions hold again, long after the sleeper
        EXPECT_TRUE(Completed());
    }

    TEST_F(RoundTrackers, SleeperLeftByAFailedRoundCompletesALaterRoundAtOnce)
    {
        Start();
        ReachPlay();
        Foes[0].Destroy();
        // The sleeper made here keeps its time of 0 through the failure and the next level, and
        // the later round is measured against it.
        Step(0.5f);  // t = 0: sleeper
        Player.Destroy();
        Step(0.5f);  // t = 0.5
        EXPECT_TRUE(Current(States::RoundFailedState{}));
        EXPECT_EQ(Sleepers(), 1);

        Enter<States::NextLevelState>();
        Step(0.5f);
        LevelLoaded();
        Player = MakePlayer();
        const Ecs::Entity enemy = MakeEnemy();
        Step(0.5f);
        Enter<States::GamePlayState>();
        Step(0.5f);  // t = 2
        EXPECT_TRUE(Playing());
        enemy.Destroy();
        // The enemy is gone for the first time in this round, yet 2.5 - 0 is already more than
        // 1.2, so completion comes in this very frame.
        Step(0.5f);  // t = 2.5
        EXPECT_TRUE(Completed());
        EXPECT_EQ(Pulses(), (std::vector<Engine::HapticKind>{Engine::HapticKind::Failure, Engine::HapticKind::Success}));
    }

    TEST_F(RoundTrackers, EveryPlayerTakesTheWinPoseInTheFrameOfCompletion)
    {
        Start();
        ReachPlay();
        const Ecs::Entity second = MakePlayer();
        MakePlayer(false);  // a player without an animator is passed over
        Foes[0].Destroy();
        // These two frames run at 0 and 1, inside the grace, and show that no player takes the
        // pose early; the third, at 2, completes the round.
        Step(1.0f);
        Step(1.0f);
        EXPECT_FALSE(Posing(Player));
        EXPECT_FALSE(Posing(second));
        Step(1.0f);
        EXPECT_TRUE(Completed());
        EXPECT_TRUE(Posing(Player));
        EXPECT_TRUE(Posing(second));
    }

    TEST_F(RoundTrackers, FailureFiresOnceWhenThePlayerIsGone)
    {
        Start();
        ReachPlay();
        Player.Destroy();
        Step();
        EXPECT_TRUE(Current(States::RoundFailedState{}));
        EXPECT_EQ(Served.Screens.back(), (Screen{0, 3}));
        // The player is still missing in these frames, but the tracker acts only in play, so
        // neither a second state nor a second pulse follows.
        Step();
        Step();
        EXPECT_EQ(Count<States::RoundFailedState>(), 1);
        EXPECT_EQ(Pulses(), std::vector<Engine::HapticKind>{Engine::HapticKind::Failure});
    }

    // With no player and no enemy, both the failure and the completion conditions would hold. Only
    // the missing GamePlayState keeps the trackers quiet, and not even a sleeper is made.
    TEST_F(RoundTrackers, NothingEndsARoundOutsidePlay)
    {
        Start();
        for (int i = 0; i < 4; ++i)
            Step(1.0f);  // loading: no player, no enemy
        EXPECT_TRUE(Current(States::NextLevelState{}));
        EXPECT_EQ(Sleepers(), 0);
        EXPECT_TRUE(Pulses().empty());
    }

    struct HapticCase
    {
        const char* Name;
        bool Vibro;
        bool Win;
        // Left empty where vibration is off: the state must change all the same, only without a
        // pulse.
        std::vector<Engine::HapticKind> Expected;
    };

    class TrackerHaptics : public RoundTrackers, public ::testing::WithParamInterface<HapticCase>
    {
    };

    TEST_P(TrackerHaptics, PulseOnlyWithVibrationOnWhileTheStateChangesEitherWay)
    {
        // The fixture's constructor has switched vibration on, so the row's value is set here,
        // after it; the destructor switches it on again for the next test.
        Modules::VibroService::VibroSettings::VibroEnabled = GetParam().Vibro;
        Start();
        ReachPlay();
        if (GetParam().Win)
            Foes[0].Destroy();
        else
            Player.Destroy();
        // A win needs all three frames, at 0, 1 and 2, to get past the grace. A loss comes in the
        // first, and the other two show that its pulse is not repeated.
        for (int i = 0; i < 3; ++i)
            Step(1.0f);
        EXPECT_TRUE(GetParam().Win ? Completed() : Current(States::RoundFailedState{}));
        EXPECT_EQ(Pulses(), GetParam().Expected);
    }

    INSTANTIATE_TEST_SUITE_P(
        Outcomes, TrackerHaptics,
        ::testing::Values(HapticCase{"WinVibroOn", true, true, {Engine::HapticKind::Success}},
                          HapticCase{"LossVibroOn", true, false, {Engine::HapticKind::Failure}},
                          HapticCase{"WinVibroOff", false, true, {}},
                          HapticCase{"LossVibroOff", false, false, {}}),
        [](const auto& info) { return std::string(info.param.Name); });
}
