// Analytics dispatch: the events of a round cycle in order, with 1-based level numbers, and
// what a restart reports.
#include <vector>

#include "../FlowFixture.h"

namespace FlowTest
{
    using Engine::AnalyticsEvent;
    using Kind = Engine::AnalyticsEventKind;

    class AnalyticsDispatch : public FlowFixture
    {
    protected:
        // The events reported since the last call.
        std::vector<AnalyticsEvent> Reported()
        {
            // The events are copied out before Clear empties the recorder, so each call returns
            // only what is new and the expected lists stay short.
            std::vector<AnalyticsEvent> events = Analytics->Events();
            Analytics->Clear();
            return events;
        }
    };

    TEST_F(AnalyticsDispatch, ARoundCycleReportsEachEntryOnceWithTheLevelFromOne)
    {
        Start();
        ReachPlay();
        // The saved number is 0 and the reported one is 1; the next round, on number 1, reports 2.
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::MainMenuLoaded, {}}, {Kind::GameplayStarted, {}},
                                                           {Kind::LevelStarted, 1}}));

        Foes[0].Destroy();
        // The frames run at 0, 1 and 2 seconds after the enemy is gone. The grace of 1.2 is over
        // only in the third, which completes the round.
        for (int i = 0; i < 3; ++i)
            Step(1.0f);
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::LevelCompleted, std::nullopt}}));

        Enter<States::NextLevelState>();  // the completed screen's button
        Step();
        LevelLoaded();
        Step();
        // No enemy is left in this round, so the completion grace is running again; the default
        // steps of 1/60 second stay well within it, and the player's loss ends the round first.
        Enter<States::GamePlayState>();
        Step();
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::MainMenuLoaded, {}}, {Kind::GameplayStarted, {}},
                                                           {Kind::LevelStarted, 2}}));

        Player.Destroy();
        Step();
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::LevelFailed, std::nullopt}}));

        // Restarting after a failure reports LevelFailed once more, as its own entry in a frame of
        // its own.
        Enter<States::RestartRoundState>();
        Step();
        Step();
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::LevelFailed, std::nullopt}}))
            << "the NextLevelState a restart enters is not reported";
    }

    // Compare the cycle above, where failure and restart come in separate frames and report one
    // event each; entered together, they share a single one.
    TEST_F(AnalyticsDispatch, FailureAndRestartInOneFrameReportLevelFailedOnce)
    {
        Start();
        ReachPlay();
        // Throws away the events of reaching play, so that only the frame under test is compared.
        Reported();
        Enter<States::RoundFailedState>();
        Enter<States::RestartRoundState>();
        Step();
        EXPECT_EQ(Reported(), (std::vector<AnalyticsEvent>{{Kind::LevelFailed, std::nullopt}}));
    }
}
