// State-enter handlers: screen requests through a whole cycle, level requests and the level
// number, the round reward, and a restart folded into the frame it was entered in.
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "../FlowFixture.h"

namespace FlowTest
{
    using StateEnterHandlers = FlowFixture;

    // The expected layer and ID pairs, all on layer 0. They are written out here so that a changed
    // number in a handler shows up as a failed comparison.
    constexpr Screen HideAll{0, -100};
    constexpr Screen TapToStart{0, 0};
    constexpr Screen GamePlay{0, 1};
    constexpr Screen Completed{0, 2};
    constexpr Screen Failed{0, 3};

    TEST_F(StateEnterHandlers, FirstFrameRequestsTheSavedLevelHidesTheMainLayerAndClearsTheReward)
    {
        Start(4);
        // Set after Start and before the first frame, so that there is something for the first
        // next-level entry to clear.
        Wallets->RoundReward().SetAmount(9);
        Step();
        EXPECT_EQ(Served.Levels, std::vector<int>{4});
        EXPECT_EQ(Served.Screens, std::vector<Screen>{HideAll});
        EXPECT_EQ(Served.UIUpdates, 1);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 0);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(Store->GetInt("c_wallet_1", -1), 0) << "the cleared reward is stored";

        Step();
        Step();
        EXPECT_EQ(Served.Levels.size(), 1u) << "nothing more without a new entry";
        EXPECT_EQ(Served.Screens.size(), 1u);
        EXPECT_EQ(Served.UIUpdates, 1);
    }

    // The player and the enemy of ReachPlay live on through both rounds, so the second round
    // neither ends by itself nor fails until the player is destroyed.
    TEST_F(StateEnterHandlers, EachEntryOfTheCycleRequestsItsMainScreen)
    {
        Start();
        ReachPlay();
        EXPECT_EQ(Served.Screens, (std::vector<Screen>{HideAll, TapToStart, GamePlay}));

        Enter<States::RoundCompletedState>();
        Step();
        Enter<States::NextLevelState>();
        Step();
        LevelLoaded();
        Step();
        Enter<States::GamePlayState>();
        Step();
        Player.Destroy();  // the failure tracker enters RoundFailedState
        Step();
        EXPECT_EQ(Served.Screens,
                  (std::vector<Screen>{HideAll, TapToStart, GamePlay, Completed, HideAll, TapToStart, GamePlay, Failed}));
        // Level 0 first, then 1, because the completion in between raised the number.
        EXPECT_EQ(Served.Levels, (std::vector<int>{0, 1}));
    }

    TEST_F(StateEnterHandlers, RestartEndsItsFrameWithOneNextLevelStateAndAsksForTheSameLevel)
    {
        Start(2);
        ReachPlay();
        Wallets->AddRoundReward(5);
        // Drops the requests made on the way to play, leaving only those of the restart to
        // compare.
        Served = {};

        Enter<States::RestartRoundState>();
        Step();
        // The cleanup row runs before the restart row, so it cannot be what removes the
        // RestartRoundState within this frame; the state and its entry both have to be gone by the
        // end of the step.
        EXPECT_TRUE(Current(States::NextLevelState{}));
        EXPECT_EQ(Count<States::RestartRoundState>(), 0);
        EXPECT_EQ(Count<States::StateEnter>(), 0);
        EXPECT_EQ(Served.Levels, std::vector<int>{2});
        EXPECT_EQ(Served.Screens, std::vector<Screen>{HideAll});
        EXPECT_EQ(Served.UIUpdates, 1);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 0);
    }

    // ReachPlay gives the entry and the loaded level a frame each and gets HideAll before
    // TapToStart. Here both meet in one frame and the order is reversed.
    TEST_F(StateEnterHandlers, LevelReadyInTheEntryFrameRequestsTapToStartBeforeHidingAll)
    {
        Start();
        LevelLoaded();
        Step();
        EXPECT_EQ(Served.Screens, (std::vector<Screen>{TapToStart, HideAll}));
    }

    // The announcement asks for the start screen only outside play; with GamePlayState current it
    // must not cover the running game.
    TEST_F(StateEnterHandlers, LevelSpawnedWhilePlayingShowsNoStartScreen)
    {
        Start();
        ReachPlay();
        Served = {};
        LevelLoaded();
        Step();
        EXPECT_TRUE(Served.Screens.empty());
    }

    TEST_F(StateEnterHandlers, CompletionPaysTheRewardWhichTheNextEntryClears)
    {
        Start();
        Wallets->Player().SetAmount(10);
        ReachPlay();
        // Added after ReachPlay, because the next-level entry in its first frame would have
        // cleared it.
        Wallets->AddRoundReward(5);
        Enter<States::RoundCompletedState>();
        Step();
        // 10 held plus 5 at stake makes 15. The reward wallet is not emptied by the payment; that
        // is left to the next-level entry below.
        EXPECT_EQ(Wallets->Player().Amount(), 15);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 5) << "kept until the next level clears it";
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 15);

        Enter<States::NextLevelState>();
        Step();
        EXPECT_EQ(Wallets->Player().Amount(), 15);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 0);
    }

    TEST_F(StateEnterHandlers, ALevelPutsItsRewardAtStakeOnceAndOnlyAWinPaysIt)
    {
        Start();
        Wallets->Player().SetAmount(10);
        // Gets the first next-level entry out of the way, as its clearing of the reward would
        // otherwise mix with the first arrival.
        Step();
        // The reward entity and the announcement reach the same frame, since the reward is granted
        // when the level is announced.
        const auto arrive = [&](int reward) {
            Pipe.World.NewEntity().Get<Modules::LevelSpawner::LevelReward>().Amount = reward;
            LevelLoaded();
            Step();
        };
        arrive(40);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 40);
        LevelLoaded();  // a second announcement (a sandbox reload) grants nothing more
        Step();
        EXPECT_EQ(Wallets->RoundReward().Amount(), 40);

        Enter<States::RoundFailedState>();
        Step();
        // A restart passes through a next-level entry, which clears the 40 at stake. The second
        // arrival therefore brings it back to 40 and not to 80.
        Enter<States::RestartRoundState>();
        Step();
        EXPECT_EQ(Wallets->Player().Amount(), 10) << "a lost round pays nothing";
        EXPECT_EQ(Wallets->RoundReward().Amount(), 0);
        arrive(40);
        EXPECT_EQ(Wallets->RoundReward().Amount(), 40) << "the retried level is at stake again, once";

        Enter<States::GamePlayState>();
        Step();
        Enter<States::RoundCompletedState>();
        Step();
        // The 10 from the start plus one reward of 40; the lost attempt has added nothing.
        EXPECT_EQ(Wallets->Player().Amount(), 50);
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 50);
    }

    TEST_F(StateEnterHandlers, WithoutAWalletSetTheHandlersLogAndTheFlowGoesOn)
    {
        // Opened before Start, so that messages logged while the systems are set up are caught as
        // well.
        Engine::ScopedLogCapture log;
        Start(1, false);
        Step();
        EXPECT_EQ(Served.Levels, std::vector<int>{1});
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OnNextLevelEnter: no WalletsFacade"));

        // Entered straight from NextLevelState: the handlers answer to the entry itself and do not
        // ask which state came before.
        Enter<States::RoundCompletedState>();
        Step();
        EXPECT_EQ(Served.Screens.back(), Completed);
        // The level number still goes from 1 to 2 and the screen is still requested, so a missing
        // wallet costs only the payment.
        EXPECT_EQ(ProgressionInfo::CurrentLevel, 2);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OnRoundCompletedEnter: no WalletsFacade"));

        Pipe.World.NewEntity().Get<Modules::LevelSpawner::LevelReward>().Amount = 40;
        LevelLoaded();
        Step();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LevelRewardSystem: no WalletsFacade"));
    }

    // Picks the state that LevelNumberAfterARound enters to end its round.
    enum class RoundEnd
    {
        Completed,
        Failed,
        Restarted
    };

    struct LevelNumberCase
    {
        const char* Name;
        RoundEnd End;
        int Expected;  // the level asked for next, from saved level 3
    };

    class LevelNumberAfterARound : public FlowFixture, public ::testing::WithParamInterface<LevelNumberCase>
    {
    };

    // Each row plays a round on saved level 3, ends it in its own way and reads the number twice:
    // once right after the end and once through the level requested next.
    TEST_P(LevelNumberAfterARound, OnlyCompletionAdvancesItAndSavesItBeforeTheNextEntryReadsIt)
    {
        Start(3);
        ReachPlay();
        switch (GetParam().End)
        {
        case RoundEnd::Completed:
            Enter<States::RoundCompletedState>();
            break;
        case RoundEnd::Failed:
            Enter<States::RoundFailedState>();
            break;
        case RoundEnd::Restarted:
            Enter<States::RestartRoundState>();
            break;
        }
        Step();
        EXPECT_EQ(ProgressionInfo::CurrentLevel, GetParam().Expected);
        // Read before the next entry is made, so the saved number has to come from the end of the
        // round itself.
        EXPECT_EQ(Store->GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY), GetParam().Expected);

        // A restart has already entered NextLevelState within its own frame. Another entry would
        // request a third level and give 3, 3, 3 in place of 3, 3.
        if (GetParam().End != RoundEnd::Restarted)
        {
            Enter<States::NextLevelState>();
            Step();
        }
        EXPECT_EQ(Served.Levels, (std::vector<int>{3, GetParam().Expected}));
    }

    INSTANTIATE_TEST_SUITE_P(Rounds, LevelNumberAfterARound,
                             ::testing::Values(LevelNumberCase{"Completed", RoundEnd::Completed, 4},
                                               LevelNumberCase{"Failed", RoundEnd::Failed, 3},
                                               LevelNumberCase{"Restarted", RoundEnd::Restarted, 3}),
                             [](const auto& info) { return std::string(info.param.Name); });
}
