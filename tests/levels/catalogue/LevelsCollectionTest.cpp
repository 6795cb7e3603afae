// Which level a level number maps to, by overfill strategy, and the shuffle state that
// survives a restart of the game.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "levels/catalogue/LevelsCollection.h"
#include "levels/catalogue/RandomIDShuffle.h"

namespace LevelTest
{
    namespace
    {
        using Modules::LevelSpawner::LevelsCollection;
        using Modules::LevelSpawner::OverfillStrategy;
        using Modules::LevelSpawner::Data::RandomIDShuffle;

        // Each test gets a new fixture, hence an empty preference store and the same random seed.
        // Shuffle positions saved by one test therefore cannot steer the next, and the draws
        // repeat from run to run.
        class CatalogueTest : public ::testing::Test
        {
        protected:
            CatalogueTest()
            {
                Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
                Engine::Random::Seed(5);
            }
            ~CatalogueTest() override { Engine::PreferenceStore::SetCurrent(nullptr); }

            // "L0" .. "L<count-1>", initialised.
            static std::shared_ptr<LevelsCollection> Catalogue(OverfillStrategy strategy, int count, int shuffleStart = 0)
            {
                auto levels = std::make_shared<LevelsCollection>();
                levels->_overfillStrategy = strategy;
                levels->_shuffleStartId = shuffleStart;
                for (int i = 0; i < count; ++i)
                    levels->Levels.push_back("L" + std::to_string(i));
                // Init comes after the fields because it works on them: a shuffle start at or past
                // the end becomes 0, and an empty list is reported.
                levels->Init();
                return levels;
            }
            // Half-open: Range(3, 10) gives L3 to L9.
            [[nodiscard]] static std::set<std::string> Range(int from, int to)
            {
                std::set<std::string> names;
                for (int i = from; i < to; ++i)
                    names.insert("L" + std::to_string(i));
                return names;
            }
            // Sorts a copy and expects value i at index i, so a duplicate, a gap or a value out of
            // range all fail. An empty list passes.
            [[nodiscard]] static bool IsPermutation(const std::vector<int>& ids)
            {
                std::vector<int> sorted = ids;
                std::sort(sorted.begin(), sorted.end());
                for (std::size_t i = 0; i < sorted.size(); ++i)
                    if (sorted[i] != static_cast<int>(i))
                        return false;
                return true;
            }
        };

        TEST_F(CatalogueTest, NumbersInsideTheListAlwaysGiveTheirOwnEntry)
        {
            for (const OverfillStrategy strategy : {OverfillStrategy::Loop, OverfillStrategy::PureRandom, OverfillStrategy::Shuffled})
            {
                // With start 2, entries 2 to 4 belong to the shuffled tail, yet their own numbers
                // still reach them directly. Shuffling begins at number 5.
                const auto levels = Catalogue(strategy, 5, 2);
                for (int n = 0; n < 5; ++n)
                    EXPECT_EQ(levels->Get(n), "L" + std::to_string(n)) << static_cast<int>(strategy);
            }
        }

        TEST_F(CatalogueTest, PastTheEndLoopWrapsAndAnyOtherStrategyValueLoopsToo)
        {
            // With five entries the remainder decides: 5 gives 0, 13 gives 3 and 6 gives 1. The
            // cast 7 stands for a strategy value outside the ones handled by name.
            const struct
            {
                OverfillStrategy Strategy;
                int Number;
                const char* Expected;
            } rows[] = {{OverfillStrategy::Loop, 5, "L0"},
                        {OverfillStrategy::Loop, 13, "L3"},
                        {OverfillStrategy::Loop, 13, "L3"},  // a restart asks again: the same level
                        {static_cast<OverfillStrategy>(7), 6, "L1"}};
            // Each row builds its own catalogue, so the repeated 13 also shows that looping does
            // not depend on earlier requests.
            for (const auto& row : rows)
                EXPECT_EQ(Catalogue(row.Strategy, 5)->Get(row.Number), row.Expected) << row.Number;
        }

        TEST_F(CatalogueTest, PureRandomPastTheEndDrawsAnyEntryAnewOnEveryRequest)
        {
            // Start 3 leaves a tail of just L3. Drawing all four names therefore proves that this
            // strategy ignores the start.
            const auto levels = Catalogue(OverfillStrategy::PureRandom, 4, 3);
            std::map<std::string, int> drawn;
            for (int i = 0; i < 200; ++i)
                ++drawn[levels->Get(4)];
            // The whole list, not only the shuffled tail.
            EXPECT_EQ(drawn.size(), 4u);
            // 200 draws over 4 entries average 50 each; the bound of 20 leaves wide room for
            // chance while still catching a heavily lopsided draw.
            for (const auto& [name, count] : drawn)
                EXPECT_GT(count, 20) << name;
        }

        TEST_F(CatalogueTest, ShuffledPlaysTheTailInCyclesThatNeverRepeatTheLevelThatEndedTheLastOne)
        {
            // L = 10, s = 3: numbers 10..16 are one cycle of L3..L9, 17..23 the next.
            const auto levels = Catalogue(OverfillStrategy::Shuffled, 10, 3);
            std::string previousLast;
            for (int cycle = 0; cycle < 20; ++cycle)
            {
                std::vector<std::string> order;
                // Numbers run on without a gap, so each pass of the outer loop covers exactly one
                // cycle of 7.
                for (int n = 10 + cycle * 7; n < 17 + cycle * 7; ++n)
                {
                    order.push_back(levels->Get(n));
                    // Asking again must not draw again. This matters most at the first number of a
                    // cycle, such as 17, where a second request could otherwise reshuffle and
                    // change the level.
                    EXPECT_EQ(levels->Get(n), order.back()) << "asked twice";
                }
                // Seven requests that fill a set of seven names also prove that nothing repeats
                // inside the cycle.
                EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), Range(3, 10)) << "cycle " << cycle;
                EXPECT_NE(order.front(), previousLast) << "cycle " << cycle;
                previousLast = order.back();
            }
        }

        TEST_F(CatalogueTest, ShuffledEdgeCasesOfTheShuffleStart)
        {
            // A start equal to or past the count would leave a tail of no length, so it falls back
            // to the whole list. A tail of one has to repeat its entry, the exception to the rule
            // that a cycle never opens with the previous last level.
            const struct
            {
                const char* Name;
                int Count;
                int ShuffleStart;
                std::set<std::string> Cycle;  // what numbers Count .. 2*Count-1-start cover
            } rows[] = {{"StartZeroShufflesTheWholeList", 6, 0, Range(0, 6)},
                        {"SingleShuffledEntryAlwaysComesBack", 6, 5, {"L5"}},
                        {"StartAtTheEndCountsAsZero", 6, 6, Range(0, 6)},
                        {"StartBeyondTheEndCountsAsZero", 6, 40, Range(0, 6)}};
            for (const auto& row : rows)
            {
                const auto levels = Catalogue(OverfillStrategy::Shuffled, row.Count, row.ShuffleStart);
                // The size of the expected set doubles as the cycle length: 6 for whole-list rows,
                // 1 for the single entry.
                const int cycle = static_cast<int>(row.Cycle.size());
                std::set<std::string> seen;
                for (int n = row.Count; n < row.Count + 3 * cycle; ++n)
                {
                    // Offsets from Count that divide by the cycle length open a new cycle. With
                    // length 1 every number both opens and closes one, so each is cleared, added
                    // and compared on its own.
                    if ((n - row.Count) % cycle == 0)
                        seen.clear();
                    seen.insert(levels->Get(n));
                    if ((n - row.Count) % cycle == cycle - 1)
                    {
                        EXPECT_EQ(seen, row.Cycle) << row.Name << " at " << n;
                    }
                }
            }
        }

        TEST_F(CatalogueTest, ShuffledRequestsSaveThePositionAndValueUnderTheCatalogueKeys)
        {
            // Start 1 leaves a tail of four, L1 to L4.
            const auto levels = Catalogue(OverfillStrategy::Shuffled, 5, 1);
            const std::string address = levels->Get(7);  // position 6 of a cycle of 4
            const Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
            // The position is 7 - 1 = 6, the number less the shuffle start. The fallback -1 cannot
            // be mistaken for a saved position.
            EXPECT_EQ(store.GetInt("M_LS_SHUFFLE_last_id_value_levels_collection_a", -1), 6);
            // The saved value counts from the start of the tail, so the start 1 is added back: a
            // stored 2 means L3.
            EXPECT_EQ("L" + std::to_string(store.GetInt("M_LS_SHUFFLE_last_value_levels_collection_a", -1) + 1), address);
        }

        TEST_F(CatalogueTest, EmptyCatalogueIsReportedAndGivesNoAddress)
        {
            // Opened before the catalogue is built, because Init already reports the empty list.
            Engine::ScopedLogCapture log;
            const auto levels = Catalogue(OverfillStrategy::Shuffled, 0);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "/Levels: the level catalogue lists no level"));
            // The strategy is Shuffled, so this also covers a cycle length of zero, where taking a
            // remainder would be a division by zero.
            EXPECT_EQ(levels->Get(3), "");
            EXPECT_EQ(levels->GetRandom(), "");
        }

        TEST_F(CatalogueTest, ShuffleOnlyStartsANewCycleAtAMultipleOfItsLengthThatWasNotAskedLast)
        {
            // Two conditions must meet: the asked position is a multiple of 5 and differs from the
            // current one. 0 to 5 and 4 to 10 reshuffle, 5 to 5 is the same request again, and 3
            // and 8 fall inside a cycle.
            const struct
            {
                int Current;
                int Asked;
                bool Reshuffles;
            } rows[] = {{0, 0, false}, {0, 3, false}, {0, 5, true}, {5, 5, false}, {4, 10, true}, {7, 8, false}};
            for (const auto& row : rows)
            {
                RandomIDShuffle shuffle("t", 5);
                shuffle.Current = row.Current;
                // Copied before any request, so both objects start from the same order and the
                // same Current.
                RandomIDShuffle expected = shuffle;
                Engine::Random::Seed(99);
                if (row.Reshuffles)
                    expected.Shuffle();
                // Seeding again with the same value lets Get draw what the explicit Shuffle drew.
                // Without it the two orders would differ even when both reshuffle once.
                Engine::Random::Seed(99);
                const int value = shuffle.Get(row.Asked);
                EXPECT_EQ(shuffle.IDS, expected.IDS) << row.Current << " -> " << row.Asked;
                // The slot is the remainder within the cycle: position 8 reads slot 3.
                EXPECT_EQ(value, shuffle.IDS[static_cast<std::size_t>(row.Asked % 5)]);
                // The position is recorded whether or not a reshuffle took place; the next request
                // is compared with it.
                EXPECT_EQ(shuffle.Current, row.Asked);
            }
        }

        TEST_F(CatalogueTest, ShuffleKeepsAPermutationAndNeverStartsWithThePreviousLast)
        {
            RandomIDShuffle shuffle("t", 6);
            for (int i = 0; i < 300; ++i)
            {
                // Saved before Shuffle, which rearranges IDS in place.
                const int last = shuffle.IDS.back();
                shuffle.Shuffle();
                ASSERT_TRUE(IsPermutation(shuffle.IDS));
                ASSERT_NE(shuffle.IDS.front(), last);
            }
        }

        TEST_F(CatalogueTest, ShuffleRestoresOnlyWhenBothKeysAreStoredAndTheValueStillFits)
        {
            // Position 7 in a list of 5 is slot 2. The value 9 lies outside 0 to 4, as if saved
            // when the list was longer, so the restore is refused and Current stays 0, just as
            // when either key is missing.
            const struct
            {
                const char* Name;
                bool StoreId;
                bool StoreValue;
                int Value;
                int ExpectedCurrent;
            } rows[] = {{"BothKeys", true, true, 2, 7}, {"OnlyThePosition", true, false, 2, 0},
                        {"OnlyTheValue", false, true, 2, 0}, {"ValueOfALongerList", true, true, 9, 0}};
            for (const auto& row : rows)
            {
                // A new store per row keeps the keys of one row from completing the pair of the
                // next.
                Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
                Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
                if (row.StoreId)
                    store.SetInt("M_LS_SHUFFLE_last_id_value_k", 7);
                if (row.StoreValue)
                    store.SetInt("M_LS_SHUFFLE_last_value_k", row.Value);
                // Built after the keys are written, since restoring happens in the constructor.
                const RandomIDShuffle shuffle("k", 5);
                // Holds for the restored row too: the saved value has to change places with
                // another, as simply overwriting slot 2 could leave a duplicate.
                EXPECT_TRUE(IsPermutation(shuffle.IDS)) << row.Name;
                EXPECT_EQ(shuffle.Current, row.ExpectedCurrent) << row.Name;
                if (row.ExpectedCurrent == 7)
                {
                    EXPECT_EQ(shuffle.IDS[2], row.Value) << row.Name;
                }
            }
        }

        TEST_F(CatalogueTest, AfterARestartTheLastShuffledLevelIsTheSameAndTheNextOneIsDrawnAnew)
        {
            // The process id keeps test processes that run at the same time out of each other's
            // folder.
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() / ("vardok-levels-prefs-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder);
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(folder));
            // L = 8, s = 2: a cycle of 6 covers numbers 8..13; the player quits during number 10.
            std::string before;
            {
                // The inner scope ends this catalogue before the restarts, so what they know of
                // number 10 comes from the store.
                const auto levels = Catalogue(OverfillStrategy::Shuffled, 8, 2);
                for (int n = 8; n <= 10; ++n)
                    before = levels->Get(n);
            }

            std::set<std::string> nextOnes;
            for (int restart = 0; restart < 10; ++restart)
            {
                // A different seed each time gives each restart its own order; an unchanged answer
                // for number 10 must then come from the saved state.
                Engine::Random::Seed(static_cast<uint64_t>(100 + restart));
                // A new store on the same folder plays the part of a restarted game, and the
                // catalogue below is built after it so that it reads the saved keys.
                Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(folder));
                const auto levels = Catalogue(OverfillStrategy::Shuffled, 8, 2);
                ASSERT_EQ(levels->Get(10), before) << "restart " << restart;
                // Number 11 is the next slot of the same cycle: positions 8 and 9 are slots 2 and
                // 3 of 6. Just the current level is saved, not the order, so this slot is filled
                // anew.
                const std::string next = levels->Get(11);
                EXPECT_NE(next, before);
                EXPECT_TRUE(Range(2, 8).contains(next)) << next;
                // Asking for 11 has moved the saved position on, which is why 10 is requested once
                // more before the next restart.
                nextOnes.insert(next);
                (void)levels->Get(10);  // quit again during number 10
            }
            // A fully restored order would give the same successor after every restart; more than
            // one name shows the redraw.
            EXPECT_GT(nextOnes.size(), 1u);
            // The store is let go before its folder is deleted.
            Engine::PreferenceStore::SetCurrent(nullptr);
            std::filesystem::remove_all(folder);
        }
    }
}
