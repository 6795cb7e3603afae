// Where the player went, from the trace alone: a `player_pose` every half second of game
// time that follows the stick; and a windowed run with a fixed step and an input script
// replays the headless one line for line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Process.h"

namespace
{
    const std::string WalkScript = std::string(VARDOK_TEST_DATA_DIR) + "/input/walk_and_strike.json";

    std::vector<std::string> RunArgs(const std::string& folder, const std::string& trace, const std::string& seconds)
    {
        return {"--prefs", folder, "--trace", trace, "--seed", "11", "--input", WalkScript, "--dt", "0.02",
                "--seconds", seconds};
    }

    std::vector<nlohmann::json> Poses(const std::vector<nlohmann::json>& trace)
    {
        std::vector<nlohmann::json> poses;
        for (const auto& line : trace)
            if (line["event"] == "player_pose")
                poses.push_back(line);
        return poses;
    }
}

TEST(PlayerPose, EveryHalfSecondOfGameTimeWithThePlayersPlaceHeadingAndStick)
{
    const std::string folder = TestSupport::MakeTempFolder("vardok-pose");
    const std::string trace = folder + "/trace.jsonl";
    std::vector<std::string> args = RunArgs(folder, trace, "10");
    args.insert(args.begin(), "--headless");
    const auto result = TestSupport::RunVardok(args);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const std::vector<nlohmann::json> poses = Poses(TestSupport::ReadTrace(trace));
    // The player exists once the first level is in (about 1.25 s): one pose per half second.
    ASSERT_GE(poses.size(), 17u);
    int moving = 0;
    for (std::size_t i = 0; i < poses.size(); ++i)
    {
        const double t = poses[i]["t"].get<double>();
        if (i == 0)
            continue;  // the first follows the level's arrival, off the half-second grid
        const double slot = std::floor(t / 0.5 + 1e-6) * 0.5;
        EXPECT_LT(t, slot + 0.02) << "the first frame at or after the half second: " << poses[i].dump();
        if (i > 1)
        {
            EXPECT_NEAR(t - poses[i - 1]["t"].get<double>(), 0.5, 0.02 + 1e-4) << poses[i].dump();
        }
        // Over the half second before a pose the stick held still: the player walked its way.
        const auto& input = poses[i]["input"];
        const auto& before = poses[i - 1]["input"];
        const float ix = input[0].get<float>(), iy = input[1].get<float>();
        if (std::hypot(ix, iy) < 0.5f || input != before)
            continue;
        const auto& p = poses[i]["position"];
        const auto& q = poses[i - 1]["position"];
        const double dx = p[0].get<double>() - q[0].get<double>();
        const double dz = p[2].get<double>() - q[2].get<double>();
        if (std::hypot(dx, dz) < 0.5)
            continue;  // against a wall or the mesh's edge
        ++moving;
        EXPECT_GT(dx * ix + dz * iy, 0.8 * std::hypot(dx, dz) * std::hypot(ix, iy)) << poses[i].dump();
        const double heading = std::atan2(ix, iy) * 180.0 / M_PI;
        EXPECT_NEAR(poses[i]["heading"].get<double>(), heading, 0.5) << poses[i].dump();
    }
    EXPECT_GE(moving, 4) << "the script walks the player for several seconds";
}

TEST(WindowedRun, AFixedStepAndAnInputScriptReplayTheHeadlessTraceExactly)
{
    // In sanitizer builds: the system's GL and D-Bus libraries keep allocations past exit.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    const std::string headlessFolder = TestSupport::MakeTempFolder("vardok-replay-headless");
    const std::string windowedFolder = TestSupport::MakeTempFolder("vardok-replay-window");
    // A small screen keeps the software-drawn window quick; the headless run takes the same size,
    // so that scripted points land on the same pixels.
    std::vector<std::string> headless = RunArgs(headlessFolder, headlessFolder + "/trace.jsonl", "6");
    headless.insert(headless.end(), {"--headless", "--window", "540x960"});
    const auto a = TestSupport::RunVardok(headless);
    ASSERT_EQ(a.ExitCode, 0) << a.Output;

    std::vector<std::string> windowed{"-a", "-s", "-screen 0 1280x1024x24", TestSupport::VardokPath(), "--window",
                                      "540x960"};
    for (const std::string& arg : RunArgs(windowedFolder, windowedFolder + "/trace.jsonl", "6"))
        windowed.push_back(arg);
    const auto b = TestSupport::RunProgram("xvfb-run", windowed);
    ASSERT_EQ(b.ExitCode, 0) << b.Output;
    ASSERT_EQ(b.Output.find("running headless"), std::string::npos) << "no window was made: " << b.Output;

    const auto ta = TestSupport::ReadTrace(headlessFolder + "/trace.jsonl");
    const auto tb = TestSupport::ReadTrace(windowedFolder + "/trace.jsonl");
    ASSERT_GE(Poses(ta).size(), 9u);
    bool moved = false;
    for (const auto& pose : Poses(ta))
        moved = moved || pose["position"] != Poses(ta).front()["position"];
    EXPECT_TRUE(moved) << "the script walks the player";
    ASSERT_EQ(ta.size(), tb.size());
    for (std::size_t i = 0; i < ta.size(); ++i)
        ASSERT_EQ(ta[i], tb[i]) << "line " << i + 1;
}
