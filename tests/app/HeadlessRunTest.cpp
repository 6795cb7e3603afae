// The executable end to end: command line, boot through both build scenes, the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"

namespace
{
    // One finished run of the executable: the constructor starts it, and afterwards Result and the
    // trace file can be read. Each instance has its own folder, so two runs in one test share
    // neither preferences nor trace, and the seed is the same for both.
    struct VardokRun
    {
        std::string Folder = TestSupport::MakeTempFolder("vardok-run");
        std::string Trace = Folder + "/trace.jsonl";
        TestSupport::RunResult Result;
        explicit VardokRun(std::vector<std::string> extra)
        {
            std::vector<std::string> args{"--headless", "--prefs", Folder, "--trace", Trace, "--seed", "7"};
            args.insert(args.end(), extra.begin(), extra.end());
            Result = TestSupport::RunVardok(args);
        }
    };
}

TEST(HeadlessRun, BootLoadsSceneZeroThenSceneOneAfterTheDelay)
{
    VardokRun run({"--seconds", "2"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    std::vector<double> loads;
    std::vector<int> indices;
    for (const auto& line : TestSupport::ReadTrace(run.Trace))
    {
        // Every trace line must carry these three keys, whatever its event; the code below reads
        // them unchecked.
        ASSERT_TRUE(line.contains("t") && line.contains("frame") && line.contains("event"));
        if (line["event"] == "scene_loaded")
        {
            loads.push_back(line["t"].get<double>());
            indices.push_back(line["index"].get<int>());
        }
        if (line["event"] == "log")
        {
            EXPECT_NE(line["level"], "error") << line.dump();
        }
    }
    // ASSERT, because the checks below index loads, which has one entry for each index.
    ASSERT_EQ(indices, (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(loads[0], 0.0);
    // A load can only fall on a frame, so it may be off by one frame of 1/60 s: about 0.873 to
    // 0.907 is accepted.
    EXPECT_NEAR(loads[1], 0.89, 1.0 / 60.0 + 1e-6);
}

TEST(HeadlessRun, SameSeedGivesTheSameTraceByteForByte)
{
    VardokRun a({"--frames", "150"});
    VardokRun b({"--frames", "150"});
    ASSERT_EQ(a.Result.ExitCode, 0) << a.Result.Output;
    const auto ta = TestSupport::ReadTrace(a.Trace);
    const auto tb = TestSupport::ReadTrace(b.Trace);
    // Two empty traces would be equal as well, so the comparison means something only if lines
    // were written.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
}

TEST(HeadlessRun, BadCommandLinesGetUsageAndNonZeroExit)
{
    // An unknown option, a missing value, text that is not a number, numbers out of range, and a
    // seed that is not written as a plain whole number.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"}, {"--frames"}, {"--frames", "ten"}, {"--seconds", "-1"},
        {"--window", "12x"}, {"--dt", "0"}, {"--seed", "1e3"},
        {"--bot-skill", "1.5"}, {"--bot-skill", "-0.1"}, {"--bot-skill", "high"}, {"--bot-rounds", "-1"},
    };
    for (const auto& args : cases)
    {
        const auto result = TestSupport::RunVardok(args);
        EXPECT_EQ(result.ExitCode, 2) << args[0];
        EXPECT_NE(result.Output.find("usage: vardok"), std::string::npos) << args[0];
    }
}

TEST(HeadlessRun, TheBotPlaysTheSameForTheSameSeed)
{
    VardokRun a({"--autoplay", "--bot-skill", "0.6", "--seconds", "30"});
    VardokRun b({"--autoplay", "--bot-skill", "0.6", "--seconds", "30"});
    ASSERT_EQ(a.Result.ExitCode, 0) << a.Result.Output;
    const auto ta = TestSupport::ReadTrace(a.Trace);
    int destroyedByPlayer = 0;
    // Adds 1 for a match and 0 otherwise. The event is tested first because the line is const, and
    // a const JSON object must not be indexed with a key it lacks; other events need not have a
    // destroyer.
    for (const auto& line : ta)
        destroyedByPlayer += line["event"] == "destroyed" && line["destroyer"] == "player";
    // Guards the comparison below: two runs in which the bot did nothing would also match.
    EXPECT_GT(destroyedByPlayer, 0) << "the bot played";
    EXPECT_EQ(ta, TestSupport::ReadTrace(b.Trace));
}

TEST(HeadlessRun, TheBotPlaysTheAskedRoundsAndStops)
{
    // Two rounds from the start screen at low skill; the run ends once both end panels are answered.
    VardokRun run({"--autoplay", "--bot-skill", "0.3", "--bot-rounds", "2", "--seconds", "400"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    int started = 0;
    int ended = 0;
    double last = 0.0;
    for (const auto& line : TestSupport::ReadTrace(run.Trace))
    {
        // Taken before the filter, so it ends as the time of the trace's final line, whatever its
        // event.
        last = line["t"].get<double>();
        if (line["event"] != "state_entered")
            continue;
        started += line["state"] == "GamePlayState";
        // A round can be won or lost, and at this skill either may happen, so both states count as
        // an end.
        ended += line["state"] == "RoundCompletedState" || line["state"] == "RoundFailedState";
    }
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_LT(last, 399.0) << "it stopped after the second round, not at the time limit";
}

TEST(HeadlessRun, CorruptPreferenceFileIsMovedAsideAndTheGameRunsFromDefaults)
{
    const std::string folder = TestSupport::MakeTempFolder("vardok-prefs");
    {
        // The inner block closes the stream, so the text is on disk before the executable reads
        // it.
        std::ofstream out(folder + "/prefs.json");
        out << "{\"vibro_enabled\": 0, broken";
    }
    const std::string trace = folder + "/trace.jsonl";
    const auto result = TestSupport::RunVardok({"--headless", "--frames", "30", "--prefs", folder, "--trace", trace});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    bool named = false;
    for (const auto& line : TestSupport::ReadTrace(trace))
    {
        // The message is read only once the line is known to be a log event, as other events may
        // not have one.
        if (line["event"] == "log" && line["level"] == "error" &&
            line["message"].get<std::string>().find("prefs.json") != std::string::npos)
            named = true;
    }
    EXPECT_TRUE(named) << "the error names the file";
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        // Matches by prefix, so the test does not depend on the suffix given to the moved file.
        if (entry.path().filename().string().starts_with("prefs.json.corrupt"))
            ++asideCount;
    }
    EXPECT_EQ(asideCount, 1) << "the unreadable file is kept, under a new name";
}

TEST(HeadlessRun, GameSceneWithoutTheApplicationContainerGoesBackToSceneZeroOnce)
{
    // Starts directly in the second build scene. The time has to cover the way back through scene
    // 0 and its delay of about 0.89 s.
    VardokRun run({"--scene", "scenes/game.json", "--seconds", "2.5"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    std::vector<std::string> loads;
    int warnings = 0, vibrations = 0;
    for (const auto& line : TestSupport::ReadTrace(run.Trace))
    {
        // A scene without a build index is listed by its name. The game scene is expected as "1"
        // although it was asked for by path.
        if (line["event"] == "scene_loaded")
            loads.push_back(line.contains("index") ? std::to_string(line["index"].get<int>()) : line["name"].get<std::string>());
        if (line["event"] == "log" && line["level"] == "warning" &&
            line["message"].get<std::string>().find("App container not initialized") != std::string::npos)
            ++warnings;
        if (line["event"] == "haptic" && line["kind"] == "vibrate")
            ++vibrations;
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"1", "0", "1"})) << "sent to scene 0, which loads scene 1";
    // The second visit to scene 1 comes by way of scene 0 and must not warn again; a second
    // warning would mean another trip back.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(vibrations, 1);
}

TEST(HeadlessRun, TheGameLoadsTheFirstLevelAndShowsTheStartScreen)
{
    VardokRun run({"--seconds", "3"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    bool spawned = false, startScreen = false;
    for (const auto& line : TestSupport::ReadTrace(run.Trace))
    {
        // Once true, each flag stays true. The two are independent, so the order of level and
        // start screen is not checked.
        spawned = spawned || (line["event"] == "level_spawned" && line["level"] == 0);
        startScreen = startScreen || (line["event"] == "screen_shown" && line["id"] == 0 && line["layer"] == 0);
    }
    EXPECT_TRUE(spawned);
    EXPECT_TRUE(startScreen);
}
