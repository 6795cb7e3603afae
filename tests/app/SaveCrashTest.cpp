// Saves of the real executable under crashes and limits: killed at random points of repeated
// saves, the preference file always reads back as the old or a newer complete set; under a
// file-size limit a save fails once with a message and the game plays on.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/JsonText.h"
#include "support/Process.h"

namespace
{
    constexpr int SaveLoopKeys = 16;  // the keys `vardok --save-loop` writes

    pid_t StartVardok(const std::vector<std::string>& args)
    {
        const std::string exe = TestSupport::VardokPath();
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }

    std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int CountOf(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // The file's identity: every save renames a new file over it.
    ino_t FileId(const std::string& path)
    {
        struct stat info{};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    TEST(SaveCrash, KilledAtRandomPointsOfRepeatedSavesTheFileHoldsTheOldOrANewerCompleteSet)
    {
        const std::string folder = TestSupport::MakeTempFolder("vardok-kill");
        const std::string file = folder + "/prefs.json";
        std::mt19937 random(1207);  // fixed, so that a failure replays
        // A save takes about a millisecond: the kill lands anywhere in the next few saves.
        std::uniform_int_distribution<int> delayMicros(0, 4000);
        // A fixed number of rounds, however busy the machine: a time budget would make the
        // count (and so the test) depend on the load.
        constexpr int Rounds = 200;

        int generation = 0;
        int rounds = 0;
        for (; rounds < Rounds; ++rounds)
        {
            const ino_t before = FileId(file);
            const pid_t child = StartVardok({"--prefs", folder, "--save-loop", "1000000"});
            ASSERT_GT(child, 0);
            // Once the child's first save is in, it is saving over and over.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (FileId(file) == before && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << rounds << ": the save loop ended by itself";

            const std::string text = ReadAll(file);
            ASSERT_FALSE(text.empty()) << "round " << rounds << ": the file is missing or empty";
            const Engine::JsonParseResult parsed = Engine::ParseJson(text);
            ASSERT_TRUE(parsed.Ok()) << "round " << rounds << ": " << parsed.Error << "\n" << text;
            ASSERT_TRUE(parsed.Value.is_object());
            ASSERT_EQ(parsed.Value.size(), static_cast<std::size_t>(SaveLoopKeys)) << "round " << rounds << "\n" << text;
            const int now = parsed.Value.value("save_loop_0", -1);
            for (const auto& [key, value] : parsed.Value.items())
                ASSERT_EQ(value, now) << "round " << rounds << ": " << key << " is from another save";
            ASSERT_GT(now, generation) << "round " << rounds << ": a save seen done was lost";
            generation = now;
        }
        RecordProperty("rounds", rounds);
        RecordProperty("generation", generation);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.corrupt")) << entry.path();
        std::filesystem::remove_all(folder);
    }

    // Runs vardok under a file-size limit of 0 blocks: every write to a file fails.
    TestSupport::RunResult RunWithoutFileSpace(const std::vector<std::string>& args)
    {
        std::vector<std::string> shell{"-c", "ulimit -f 0 && exec \"$0\" \"$@\"", TestSupport::VardokPath()};
        shell.insert(shell.end(), args.begin(), args.end());
        return TestSupport::RunProgram("sh", shell);
    }

    TEST(SaveCrash, AFileSizeLimitFailsTheSaveOnceAndPlayGoesOnWithTheOldFileKept)
    {
        const std::string folder = TestSupport::MakeTempFolder("vardok-fsize");
        const std::string file = folder + "/prefs.json";
        std::ofstream(file) << R"({"ls_current_level": 2, "save_loop_0": 5})";
        const std::string before = ReadAll(file);

        const TestSupport::RunResult loop = RunWithoutFileSpace({"--prefs", folder, "--save-loop", "20"});
        EXPECT_EQ(loop.ExitCode, 0) << "the limit's signal must not end the process\n" << loop.Output;
        EXPECT_EQ(CountOf(loop.Output, "PreferenceStore: cannot save '" + file + "'"), 1) << loop.Output;

        const TestSupport::RunResult game = RunWithoutFileSpace({"--headless", "--prefs", folder, "--seconds", "3"});
        EXPECT_EQ(game.ExitCode, 0) << game.Output;
        EXPECT_EQ(CountOf(game.Output, "PreferenceStore: cannot save '" + file + "'"), 1) << game.Output;
        EXPECT_EQ(ReadAll(file), before) << "the previous file stays as it was";
        std::filesystem::remove_all(folder);
    }
}
