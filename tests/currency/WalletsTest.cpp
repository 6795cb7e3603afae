// Wallets: what a start restores, immediate saves and change signals, the set operations,
// and stored values that are corrupt or missing.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "currency/CurrencyChangedSignal.h"
#include "currency/WalletsFacade.h"
#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/TempFolder.h"

namespace
{
    using namespace Modules::Currency;

    // Gives each test an empty current store and a world of its own. The wallet sets are never
    // handed a store; they reach it through PreferenceStore's current one, so a test that needs
    // another store makes it current before building its set.
    class Wallets : public ::testing::Test
    {
    protected:
        Wallets() { Engine::PreferenceStore::SetCurrent(Store); }
        ~Wallets() override { Engine::PreferenceStore::SetCurrent(nullptr); }

        // A store on disk in a fresh folder, made current.
        void UseDiskStore()
        {
            Store = std::make_shared<Engine::PreferenceStore>(Folder.Path());
            Engine::PreferenceStore::SetCurrent(Store);
        }
        // What a new run would read from disk.
        [[nodiscard]] int OnDisk(const std::string& key) const { return Engine::PreferenceStore(Folder.Path()).GetInt(key, -1); }
        // Each change leaves one signal in the world, and nothing in this fixture removes them as
        // a frame's end would. The count therefore grows through a test.
        [[nodiscard]] int Signals() { return World.GetFilter<Ecs::Filter<Ecs::Inc<CurrencyChangedSignal>>>().Count(); }

        std::shared_ptr<Engine::PreferenceStore> Store = std::make_shared<Engine::PreferenceStore>();
        Engine::Testing::TempFolder Folder;
        Ecs::World World;
    };

    TEST_F(Wallets, FirstStartWithAnEmptyStoreGivesZeroEverywhereAndWritesNothing)
    {
        WalletsFacade wallets(3, World);
        ASSERT_EQ(wallets.Wallets.size(), 3u);
        for (const Wallet& wallet : wallets.Wallets)
            EXPECT_EQ(wallet.Amount(), 0);
        EXPECT_EQ(Signals(), 0);
        // Building a set only reads: a missing key gives 0 and is not written back.
        EXPECT_TRUE(Store->Values().empty());
    }

    TEST_F(Wallets, StartRestoresThePlayerAndExtraWalletsButNotRewardOrOfflineEarnings)
    {
        Store->SetInt("c_wallet_0", 40);
        Store->SetInt("c_wallet_1", 7);
        Store->SetInt("c_wallet_2", 3);
        Store->SetInt("c_wallet_4", 9);
        // Wallet n is stored under c_wallet_n. The constructor reads 0 and those from 3 up but
        // skips 1 and 2, giving 40, 0, 0, 0, 9; wallet 3 is 0 because it has no stored value. Load
        // skips none, so 7 and 3 appear as well.
        WalletsFacade wallets(5);
        auto amounts = [&] {
            std::vector<int> out;
            for (const Wallet& wallet : wallets.Wallets)
                out.push_back(wallet.Amount());
            return out;
        };
        EXPECT_EQ(amounts(), (std::vector<int>{40, 0, 0, 0, 9}));
        wallets.Load();
        EXPECT_EQ(amounts(), (std::vector<int>{40, 7, 3, 0, 9})) << "an explicit Load reads every wallet";
        EXPECT_EQ(wallets.Get(WalletType::OfflineEarnings).ID(), 2);
    }

    TEST_F(Wallets, EverySetIsFlushedAndAnnouncedEvenWhenTheValueDoesNotChange)
    {
        UseDiskStore();
        WalletsFacade wallets(3, World);
        // Sets 0 over 0. OnDisk opens a second store on the folder and falls back to -1, so
        // reading 0 proves that the key was written and flushed, not just held in memory.
        wallets.Player().SetAmount(0);
        EXPECT_EQ(Signals(), 1);
        EXPECT_EQ(OnDisk("c_wallet_0"), 0);
        wallets.Player().SetAmount(12);
        EXPECT_EQ(Signals(), 2);
        EXPECT_EQ(OnDisk("c_wallet_0"), 12);
    }

    TEST_F(Wallets, RewardTransitPaysEachTimeUntilTheRewardIsCleared)
    {
        WalletsFacade wallets(3, World);
        wallets.Player().SetAmount(10);
        wallets.AddRoundReward(5);
        // A transit adds the reward without emptying it, so two calls give 10 + 5 + 5 = 20 and the
        // reward stays 5. Paying once is up to the caller, who must call ClearReward.
        wallets.TransitRewardToPlayer();
        wallets.TransitRewardToPlayer();
        EXPECT_EQ(wallets.Player().Amount(), 20);
        EXPECT_EQ(wallets.RoundReward().Amount(), 5);
        wallets.ClearReward();
        EXPECT_EQ(wallets.RoundReward().Amount(), 0);
        // The fallback of -1 tells a saved zero from a key that was never written.
        EXPECT_EQ(Store->GetInt("c_wallet_1", -1), 0);
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 20);
    }

    TEST_F(Wallets, ConsumingOfflineEarningsMovesThemWithTwoSignalsAndTwoSaves)
    {
        WalletsFacade wallets(3, World);
        wallets.OfflineEarnings().SetAmount(7);
        wallets.Player().SetAmount(100);
        // The two sets above have already left signals, so only the difference counts: one for the
        // player's rise from 100 to 107 and one for the earnings' drop to 0.
        const int before = Signals();
        wallets.ConsumeOfflineEarnings();
        EXPECT_EQ(wallets.Player().Amount(), 107);
        EXPECT_EQ(wallets.OfflineEarnings().Amount(), 0);
        EXPECT_EQ(Signals() - before, 2);
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 107);
        EXPECT_EQ(Store->GetInt("c_wallet_2", -1), 0);
    }

    TEST_F(Wallets, ChangesBeforeAWorldIsBoundOrAfterItIsGoneAreSavedWithoutSignal)
    {
        WalletsFacade wallets(3);
        wallets.Player().SetAmount(5);
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 5);
        EXPECT_EQ(Signals(), 0);

        {
            // The world dies at the end of this block while the set is still bound to it. The next
            // change must notice that and save without reaching into the dead world.
            auto gone = std::make_unique<Ecs::World>();
            wallets.BindWorld(*gone);
        }
        wallets.Player().SetAmount(6);
        EXPECT_EQ(Store->GetInt("c_wallet_0"), 6);

        wallets.BindWorld(World);
        wallets.Player().SetAmount(7);
        // Only the 7 is announced. The earlier changes to 5 and 6 were not queued for a later
        // world.
        EXPECT_EQ(Signals(), 1);
    }

    TEST_F(Wallets, CorruptOrMissingStoredBalanceStartsAtZeroAndKeepsTheRest)
    {
        // A missing file is an ordinary first start and logs nothing; a file that cannot give a
        // balance logs an error. 1e12 is a valid JSON number but lies beyond INT_MAX, about 2.1e9.
        const struct
        {
            const char* Name;
            const char* File;  // nullptr: no file at all
            bool Logged;
        } cases[] = {
            {"missing file", nullptr, false},
            {"text value", R"({"c_wallet_0": "lots", "ls_current_level": 2})", true},
            {"out of range", R"({"c_wallet_0": 1e12, "ls_current_level": 2})", true},
            {"not JSON", "c_wallet_0 = 5", true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // A fresh folder, log and store for each case, so that neither a repaired file nor a
            // logged error carries over to the next.
            Engine::Testing::TempFolder folder;
            if (c.File)
                Engine::Testing::WriteFile(folder.Path() / Engine::PreferenceStore::FileName, c.File);
            Engine::ScopedLogCapture log;
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(folder.Path()));
            WalletsFacade wallets(3);
            EXPECT_EQ(wallets.Player().Amount(), 0);
            EXPECT_EQ(!log.Messages(Engine::LogLevel::Error).empty(), c.Logged);
            wallets.Player().SetAmount(3);
            EXPECT_EQ(Engine::PreferenceStore(folder.Path()).GetInt("c_wallet_0"), 3) << "the next save repairs it";
        }
    }

    TEST_F(Wallets, BalancesHoldAtTheIntegerLimits)
    {
        // Additions stop at the limits instead of wrapping: INT_MAX + 5 stays INT_MAX, and INT_MIN
        // - 1 below stays INT_MIN. Plain int arithmetic would overflow here, which is undefined in
        // C++.
        Store->SetInt("c_wallet_0", INT_MAX);
        WalletsFacade wallets(3);
        wallets.AddRoundReward(5);
        wallets.TransitRewardToPlayer();
        EXPECT_EQ(wallets.Player().Amount(), INT_MAX);
        wallets.RoundReward().SetAmount(INT_MIN);
        wallets.AddRoundReward(-1);
        EXPECT_EQ(wallets.RoundReward().Amount(), INT_MIN);
    }

    TEST_F(Wallets, ASetAlwaysHoldsTheThreeNamedWallets)
    {
        // Amounts below three, negative ones included, are raised to three. Has is then tried on
        // the last valid index, 2, and just outside both ends, 3 and -1.
        for (int amount : {-2, 0, 1, 3})
        {
            WalletsFacade wallets(amount);
            EXPECT_EQ(wallets.Wallets.size(), 3u) << amount;
            EXPECT_TRUE(wallets.Has(WalletType::OfflineEarnings));
            EXPECT_FALSE(wallets.Has(static_cast<WalletType>(3)));
            EXPECT_FALSE(wallets.Has(static_cast<WalletType>(-1)));
        }
    }
}
