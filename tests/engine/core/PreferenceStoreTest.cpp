// Preference store: round trip, defaults, corrupt files moved aside, failed saves that
// keep the previous file, and saves interrupted by SIGKILL.
#include "engine/core/PreferenceStore.h"

#include "engine/core/Log.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        using Testing::ReadFile;
        using Testing::TempFolder;
        using Testing::WriteFile;

        // Needed for parts of several characters, since the string constructor repeats only a
        // single one.
        std::string Repeat(const std::string& part, int times)
        {
            std::string out;
            for (int i = 0; i < times; ++i)
                out += part;
            return out;
        }

        // gtest builds a new fixture object for each test, so log records from one test are never
        // counted in another. Tests that start several stores call _log.Clear() when a count must
        // apply to one of them.
        class PreferenceStoreTest : public testing::Test
        {
        protected:
            // The file that the store reads at start and replaces on save. With ".tmp" added it is
            // the path of the temporary file, which some tests block to make a save fail.
            [[nodiscard]] std::filesystem::path File() const { return _folder.Path() / PreferenceStore::FileName; }
            [[nodiscard]] const std::filesystem::path& Folder() const { return _folder.Path(); }

            // Looks only directly in the folder and returns the copies in no particular order, so
            // tests that read element 0 must make sure that there is just one.
            [[nodiscard]] std::vector<std::filesystem::path> CorruptCopies() const
            {
                std::vector<std::filesystem::path> out;
                for (const auto& entry : std::filesystem::directory_iterator(Folder()))
                    if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                        out.push_back(entry.path());
                return out;
            }

            TempFolder _folder;
            ScopedLogCapture _log;
        };

        TEST_F(PreferenceStoreTest, SavedValuesAndAwkwardKeysSurviveReload)
        {
            // Covers both ends of int, characters that JSON must escape, letters outside ASCII and
            // the empty key. The entry "gone" is set and then deleted before the save, so it must
            // be missing after the reload.
            const std::map<std::string, int> values = {
                {"ls_current_level", 3}, {"c_wallet_0", INT_MAX}, {"M_LS_SHUFFLE_last_value_levels_collection_a", INT_MIN},
                {"quote\"back\\slash", -1}, {"new\nline\ttab", 0}, {"ünïcödé ключ", 42}, {"", 7}, {"gone", 1},
            };
            PreferenceStore store(Folder());
            for (const auto& [key, value] : values)
                store.SetInt(key, value);
            store.DeleteKey("gone");
            ASSERT_TRUE(store.Save());

            // A second store on the same folder can know the values only from the file, which is
            // how these tests check what was really written.
            PreferenceStore reloaded(Folder());
            auto expected = values;
            expected.erase("gone");
            EXPECT_EQ(reloaded.Values(), expected);
            EXPECT_FALSE(reloaded.HasKey("gone"));
            EXPECT_EQ(reloaded.GetInt("ls_current_level", 9), 3);
            EXPECT_TRUE(_log.Records().empty());
        }

        TEST_F(PreferenceStoreTest, MissingFileGivesDefaultsWithoutErrors)
        {
            // Two folder levels are missing. Starting on them is the normal first run, so it must
            // log nothing at any level.
            PreferenceStore store(Folder() / "not" / "yet");
            EXPECT_EQ(store.GetInt("vibro_enabled", 1), 1);
            EXPECT_FALSE(store.HasKey("vibro_enabled"));
            EXPECT_TRUE(_log.Records().empty());
            store.SetInt("vibro_enabled", 0);
            EXPECT_TRUE(store.Save()) << "the folder is created on the first save";
            // The default passed here is 1, so a result of 0 can only have come from the saved
            // file.
            EXPECT_EQ(PreferenceStore(Folder() / "not" / "yet").GetInt("vibro_enabled", 1), 0);
        }

        TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndStoreStartsEmpty)
        {
            // A cut-off object, an empty file, two valid JSON texts whose root is no object, and
            // raw bytes. The last one passes its length, because a string built from the bare
            // literal would stop at the leading zero byte and be empty.
            const std::vector<std::string> contents = {"{\"a\": 1", "", "[1, 2]", "\"text\"", std::string("\0\xff\x01", 3)};
            for (const std::string& content : contents)
            {
                _log.Clear();
                WriteFile(File(), content);
                PreferenceStore store(Folder());
                EXPECT_TRUE(store.Values().empty());
                // One error covers the whole file, and the checks below need it to name both the
                // original path and the copy.
                ASSERT_EQ(_log.Messages(LogLevel::Error).size(), 1u);
                EXPECT_TRUE(_log.Contains(LogLevel::Error, File().string())) << _log.Records()[0].Message;
                EXPECT_FALSE(std::filesystem::exists(File()));
                const auto copies = CorruptCopies();
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(ReadFile(copies[0]), content);
                EXPECT_TRUE(_log.Contains(LogLevel::Error, copies[0].string()));
                // The next round expects exactly one copy, so this one has to go first.
                std::filesystem::remove(copies[0]);
            }
        }

        TEST_F(PreferenceStoreTest, HostileFilesNeverStopTheStoreFromStarting)
        {
            // MovedAside separates files that cannot be read as a whole from files that parse but
            // hold single unusable values. The first kind is renamed and the store starts empty;
            // the second stays in place and gives its good keys.
            struct Case
            {
                const char* Name;
                std::string Content;
                bool MovedAside;
            };
            // The allowed value is 60 arrays inside the root object, 61 levels in all, which is
            // within the parser's limit of 64. Each file that stays in place has exactly one bad
            // value, hence the single error expected for every case.
            const Case cases[] = {
                {"a value nested 100,000 deep", "{\"vibro_enabled\": " + std::string(100000, '[') + std::string(100000, ']') + "}", true},
                {"objects nested 30,000 deep", Repeat("{\"a\": ", 30000) + "1" + std::string(30000, '}'), true},
                {"a number beyond a double", R"({"ls_current_level": 1e400})", true},
                {"a long string value", "{\"c_wallet_0\": \"" + std::string(1 << 20, 'x') + "\", \"ls_current_level\": 4}", false},
                {"a long key with a wrong value", "{\"" + std::string(1 << 20, 'k') + "\": [1], \"ls_current_level\": 4}", false},
                {"a deep but allowed value", "{\"a\": " + std::string(60, '[') + std::string(60, ']') + ", \"ls_current_level\": 4}", false},
            };
            for (const Case& c : cases)
            {
                _log.Clear();
                WriteFile(File(), c.Content);
                PreferenceStore store(Folder());
                ASSERT_EQ(_log.Messages(LogLevel::Error).size(), 1u) << c.Name;
                const std::string message = _log.Messages(LogLevel::Error)[0];
                EXPECT_LT(message.size(), 1000u) << c.Name << ": the value is not copied into the message";
                EXPECT_TRUE(_log.Contains(LogLevel::Error, File().string())) << c.Name << ": " << message;
                // Checks both directions: a copy exists when the file should be moved, and none
                // exists when it should stay.
                EXPECT_EQ(!CorruptCopies().empty(), c.MovedAside) << c.Name << ": " << message;
                if (c.MovedAside)
                {
                    EXPECT_TRUE(store.Values().empty()) << c.Name;
                    EXPECT_FALSE(std::filesystem::exists(File())) << c.Name << ": the next start reads no broken file";
                    EXPECT_EQ(ReadFile(CorruptCopies()[0]), c.Content) << c.Name << ": the broken file is kept";
                    // After the move there is no file, so another start takes the ordinary path
                    // for a missing file and makes no second copy.
                    EXPECT_TRUE(PreferenceStore(Folder()).Values().empty());
                    std::filesystem::remove(CorruptCopies()[0]);
                }
                else
                    EXPECT_EQ(store.GetInt("ls_current_level"), 4) << c.Name << ": the readable keys are kept";
            }
        }

        TEST_F(PreferenceStoreTest, SavesThatKeepFailingAreReportedOnceAndRetriedOnEachWrite)
        {
            PreferenceStore store(Folder());
            store.SetInt("c_wallet_0", 1);
            ASSERT_TRUE(store.Save());
            // Blocks the path of the temporary file, so every save fails until the folder is
            // removed.
            std::filesystem::create_directory(File().string() + ".tmp");
            for (int i = 2; i <= 5; ++i)
            {
                store.SetInt("c_wallet_0", i);
                EXPECT_FALSE(store.Save());
            }
            // Four saves failed, for the values 2 to 5, but only the first is reported. Otherwise
            // a full disk would add an error on each write.
            EXPECT_EQ(_log.Messages(LogLevel::Error).size(), 1u);
            // The file still holds the value from the only save that worked, although the store in
            // memory is at 5 by now.
            EXPECT_EQ(PreferenceStore(Folder()).GetInt("c_wallet_0"), 1);

            std::filesystem::remove(File().string() + ".tmp");
            store.SetInt("c_wallet_0", 6);
            EXPECT_TRUE(store.Save()) << "the next write tries again";
            // The first success after failures is logged as information, and it also arms the
            // error report again for the next failure.
            EXPECT_TRUE(_log.Contains(LogLevel::Info, "saved again"));
            EXPECT_EQ(PreferenceStore(Folder()).GetInt("c_wallet_0"), 6);

            std::filesystem::create_directory(File().string() + ".tmp");
            // No value has changed since the last save, yet the store must still try to write, or
            // this call would not fail.
            EXPECT_FALSE(store.Save());
            EXPECT_EQ(_log.Messages(LogLevel::Error).size(), 2u) << "a new failure after a success is reported again";
        }

        TEST_F(PreferenceStoreTest, SecondCorruptFileGetsItsOwnName)
        {
            // Each store moves the file aside as it starts, so the two copies are made in quick
            // succession. A name used twice would lose the first copy.
            WriteFile(File(), "x");
            PreferenceStore first(Folder());
            WriteFile(File(), "y");
            PreferenceStore second(Folder());
            EXPECT_EQ(CorruptCopies().size(), 2u);
        }

        TEST_F(PreferenceStoreTest, NonIntegerValuesAreSkippedByName)
        {
            // Four values are refused: a string, a fraction, a number above INT_MAX (2147483647)
            // and null. The value of "e" is exactly INT_MIN and is kept.
            WriteFile(File(), R"({"a": 1, "b": "x", "c": 1.5, "d": 99999999999, "e": -2147483648, "f": null})");
            PreferenceStore store(Folder());
            EXPECT_EQ(store.Values(), (std::map<std::string, int>{{"a", 1}, {"e", INT_MIN}}));
            // One error for each skipped key, unlike a file that cannot be parsed, which gives one
            // error in all. The file itself is not moved aside.
            EXPECT_EQ(_log.Messages(LogLevel::Error).size(), 4u);
            EXPECT_TRUE(_log.Contains(LogLevel::Error, "\"b\""));
            EXPECT_TRUE(_log.Contains(LogLevel::Error, "\"d\""));
            EXPECT_TRUE(CorruptCopies().empty());
        }

        TEST_F(PreferenceStoreTest, SaveFailsWhenFolderCannotExistAndKeepsValues)
        {
            // A regular file as parent stops the write even for root, unlike permissions.
            WriteFile(Folder() / "plain-file", "");
            PreferenceStore store(Folder() / "plain-file" / "prefs");
            store.SetInt("ls_current_level", 5);
            EXPECT_FALSE(store.Save());
            // Exactly one error, so starting under the impossible folder logged nothing and only
            // the save did.
            ASSERT_EQ(_log.Messages(LogLevel::Error).size(), 1u);
            EXPECT_TRUE(_log.Contains(LogLevel::Error, store.FilePath().string()));
            EXPECT_EQ(store.GetInt("ls_current_level"), 5);
        }

        TEST_F(PreferenceStoreTest, FailedWriteLeavesThePreviousFileIntact)
        {
            PreferenceStore store(Folder());
            store.SetInt("c_wallet_0", 100);
            ASSERT_TRUE(store.Save());
            // The raw bytes are kept, so the later comparison catches any change to the file and
            // not just a changed value.
            const std::string before = ReadFile(File());

            // The temporary file's place is taken by a folder, so it cannot be created.
            std::filesystem::create_directory(File().string() + ".tmp");
            store.SetInt("c_wallet_0", 250);
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(_log.Contains(LogLevel::Error, File().string()));
            EXPECT_EQ(ReadFile(File()), before);
            EXPECT_EQ(PreferenceStore(Folder()).GetInt("c_wallet_0"), 100);
            // A failed save does not roll back memory: the store goes on with 250 while the file
            // still says 100.
            EXPECT_EQ(store.GetInt("c_wallet_0"), 250);

            std::filesystem::remove(File().string() + ".tmp");
            // The value is not set again. The store still holds 250 from before the failure, and
            // this save must bring it to the file.
            EXPECT_TRUE(store.Save());
            EXPECT_EQ(PreferenceStore(Folder()).GetInt("c_wallet_0"), 250);
        }

        // Saves all keys at one generation in a loop until killed; never returns.
        [[noreturn]] void SaveGenerationsForever(const std::filesystem::path& folder, int keys)
        {
            // The child shares stderr with the test run, so its messages are kept out of the
            // output.
            Log::SetConsoleEnabled(false);
            std::vector<std::string> names;
            for (int k = 0; k < keys; ++k)
                names.push_back(std::string(1, 'k').append(std::to_string(k)));
            PreferenceStore store(folder);
            // Continues from the number on disk. Starting from 0 in each child would make later
            // files look older than earlier ones and break the check that generations never go
            // back.
            int generation = store.GetInt("k0", 0);
            for (;;)
            {
                ++generation;
                // All keys get the same number before the one save, so a complete file never holds
                // two generations. Mixed numbers would mean that parts of two saves were joined.
                for (const std::string& name : names)
                    store.SetInt(name, generation);
                store.Save();
            }
        }

        TEST_F(PreferenceStoreTest, KilledSavesLeaveTheOldOrTheNewCompleteSet)
        {
            constexpr int Rounds = 200;
            constexpr int Keys = 24;
            // Ends the test on slow machines before all rounds are done; the check after the loop
            // then makes sure that enough of them ran.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            std::mt19937 delays(20240611); // fixed, so that a failure can be replayed
            // Delays of 0 to 3 milliseconds spread the kills over the start of the child and the
            // steps of its saves.
            std::uniform_int_distribution<int> delayMicros(0, 3000);

            int lastGeneration = 0;
            int rounds = 0;
            for (; rounds < Rounds && std::chrono::steady_clock::now() < deadline; ++rounds)
            {
                // The child runs only the endless save loop and never returns from it, so it
                // cannot go on with the checks below or with other tests.
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0)
                    SaveGenerationsForever(Folder(), Keys);
                ::usleep(static_cast<useconds_t>(delayMicros(delays)));
                ::kill(child, SIGKILL);
                int status = 0;
                // Waits until the child is really gone. Before that it could still be writing
                // while the store below reads the folder.
                ASSERT_EQ(::waitpid(child, &status, 0), child);

                _log.Clear();
                PreferenceStore store(Folder());
                // Any record means that the kill left a file the store could not fully read. The
                // record is indexed only when the check fails, as gtest evaluates the streamed
                // text only then.
                ASSERT_TRUE(_log.Records().empty()) << "round " << rounds << ": " << _log.Records()[0].Message;
                // No values are acceptable only while no save has completed, that is as long as
                // lastGeneration is 0. Once a file has been seen it must never vanish.
                if (store.Values().empty())
                {
                    ASSERT_EQ(lastGeneration, 0) << "round " << rounds << ": saved values vanished";
                    continue;
                }
                ASSERT_EQ(static_cast<int>(store.Values().size()), Keys) << "round " << rounds;
                const int generation = store.GetInt("k0");
                // Every key must carry the number of k0, since the child writes them all together.
                for (const auto& [key, value] : store.Values())
                    ASSERT_EQ(value, generation) << "round " << rounds << ": " << key << " from another save";
                // Equal is allowed: if the last round ended at 12 and this child was killed before
                // 13 was in place, 12 is read again.
                ASSERT_GE(generation, lastGeneration) << "round " << rounds << ": went back to an older save";
                lastGeneration = generation;
            }
            // Fails if the deadline cut the loop so short that few moments of a save were tried.
            EXPECT_GE(rounds, 50);
            EXPECT_GT(lastGeneration, 0) << "no save completed in " << rounds << " rounds";
            EXPECT_TRUE(CorruptCopies().empty());
        }

        TEST(PreferenceStoreCurrent, StartsInMemoryAndCanBeReplaced)
        {
            TempFolder folder;
            // Drops the store that is current for the process. The next call of Current then gives
            // one without a file path, where Save succeeds although there is nowhere to write.
            PreferenceStore::SetCurrent(nullptr);
            EXPECT_TRUE(PreferenceStore::Current().FilePath().empty());
            PreferenceStore::Current().SetInt("a", 1);
            EXPECT_TRUE(PreferenceStore::Current().Save());

            PreferenceStore::SetCurrent(std::make_shared<PreferenceStore>(folder.Path()));
            // The new store reads its own folder and takes over nothing from the one in memory.
            EXPECT_FALSE(PreferenceStore::Current().HasKey("a"));
            PreferenceStore::Current().SetInt("a", 2);
            EXPECT_TRUE(PreferenceStore::Current().Save());
            EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("a"), 2);
            // The current store outlives this test, so one tied to the temporary folder must not
            // stay in place for others.
            PreferenceStore::SetCurrent(nullptr);
        }

        TEST(PreferenceStoreCurrent, DefaultFolderFollowsXdg)
        {
            // The environment belongs to the whole process. The value is copied into a string
            // because setenv may invalidate the pointer that getenv returned.
            const char* xdgBefore = std::getenv("XDG_DATA_HOME");
            const std::string saved = xdgBefore != nullptr ? xdgBefore : "";
            const char* home = std::getenv("HOME");

            ::setenv("XDG_DATA_HOME", "/data/user", 1);
            EXPECT_EQ(PreferenceStore::DefaultFolder(), std::filesystem::path("/data/user/vardok"));
            ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
            // A relative path is ignored and the folder under HOME is used instead, which can be
            // checked only if HOME is set and not empty.
            if (home != nullptr && home[0] != '\0')
            {
                EXPECT_EQ(PreferenceStore::DefaultFolder(), std::filesystem::path(home) / ".local/share/vardok");
            }

            // A variable that was unset is removed again and not left empty, so later code sees
            // the same environment as before.
            if (xdgBefore != nullptr)
                ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
            else
                ::unsetenv("XDG_DATA_HOME");
        }
    }
}
