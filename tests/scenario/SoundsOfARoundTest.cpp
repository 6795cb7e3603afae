// The sounds a scripted round over the shipped assets makes, read from the run's trace: each
// one is in the shipped sound library and follows what happened; the sound switch silences
// them without moving any other event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "scenario/TraceRuns.h"
#include "support/Process.h"

namespace
{
    // Effects and music go into one set, so either kind of event can be looked up by name alone.
    // Parsing throws if the file cannot be opened, so a missing library does not pass for an empty
    // one.
    std::set<std::string> LibrarySounds()
    {
        nlohmann::json library;
        std::ifstream(VARDOK_ASSETS_DIR "/configs/audio/sounds.json") >> library;
        std::set<std::string> names;
        for (const auto& s : library["sounds"])
            names.insert(s["name"].get<std::string>());
        for (const auto& m : library["music"])
            names.insert(m["name"].get<std::string>());
        return names;
    }

    // Start, then eight drags in turn, each let go (a strike) after 1.4 s.
    std::string WriteRoundScript(const std::string& folder)
    {
        nlohmann::json events = nlohmann::json::array();
        auto add = [&](double t, const char* type, double x, double y) {
            events.push_back({{"t", t}, {"type", type}, {"x", x}, {"y", y}});
        };
        add(2.0, "down", 540, 700);
        add(2.1, "up", 540, 700);
        // The four axis directions, then the four diagonals. Drags begin every 2 s from 2.5 to
        // 16.5, and the last is let go at 17.9.
        const int dirs[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        double t = 2.5;
        for (const auto& d : dirs)
        {
            // The finger moves 40 pixels per step, reaches full offset after 0.1 s and holds
            // there. For {1, 0}, down at 4.5 s, x runs from 580 to 740 by 4.6 s, and the release
            // comes at 5.9 s, leaving 0.6 s before the next drag.
            add(t, "down", 540, 800);
            for (int k = 1; k <= 5; ++k)
                add(t + 0.02 * k, "move", 540 + d[0] * 40 * k, 800 + d[1] * 40 * k);
            add(t + 1.4, "up", 540 + d[0] * 200, 800 + d[1] * 200);
            t += 2.0;
        }
        const std::string path = folder + "/round.json";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before its path is handed on.
        std::ofstream(path) << events.dump();
        return path;
    }

    // The remaining events as text in their original order, so comparing two runs compares every
    // field and the sequence as well.
    std::vector<std::string> WithoutAudio(const Scenario::TracedRun& run)
    {
        std::vector<std::string> lines;
        for (const auto& e : run.Events)
            if (e["event"] != "sound" && e["event"] != "music")
                lines.push_back(e.dump());
        return lines;
    }
}

TEST(SoundsOfARound, TheGameFromItsFirstSceneSoundsTheStartStrikesAndTheEndAndTheSwitchSilencesOnlyThat)
{
    const std::string folder = TestSupport::MakeTempFolder("vardok-sounds");
    const std::string script = WriteRoundScript(folder);
    const auto run = Scenario::RunTraced({"--seconds", "80", "--seed", "1", "--input", script});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;

    const std::set<std::string> library = LibrarySounds();
    for (const auto& e : run.Events)
    {
        if (e["event"] != "sound" && e["event"] != "music")
            continue;
        EXPECT_TRUE(library.count(e["name"].get<std::string>())) << e.dump() << " is not in the sound library";
    }
    // An exact count, so a loop that started again later in the run would fail too.
    EXPECT_EQ(run.Count("music", {{"name", "music_loop"}}), 1) << "the loop starts with the game scene";
    EXPECT_GE(run.Count("sound", {{"name", "strike"}}), 6) << "most drags end in a strike";
    // The touch that starts play is a button press, heard in the frame play starts.
    bool startHeard = false;
    // Looks for a button sound in the same frame as an entry into play; one match is enough. The
    // event kind is tested first because a const JSON object must not be indexed with a key it
    // lacks.
    for (const auto& entered : run.Events)
        if (entered["event"] == "state_entered" && entered["state"] == "GamePlayState")
            for (const auto& e : run.Events)
                startHeard |= e["event"] == "sound" && e["name"] == "button" && e["frame"] == entered["frame"];
    EXPECT_TRUE(startHeard);
    // Expected counts come from the run itself, so the test holds whichever way the round ends.
    const int fails = run.Count("state_entered", {{"state", "RoundFailedState"}});
    const int wins = run.Count("state_entered", {{"state", "RoundCompletedState"}});
    EXPECT_EQ(run.Count("sound", {{"name", "lose"}}), fails);
    EXPECT_EQ(run.Count("sound", {{"name", "win"}}), wins);
    EXPECT_EQ(run.Count("sound", {{"name", "enemy_down"}}), run.Count("destroyed", {{"victim", "enemy"}}));

    // The same run with the switch off: no effect heard, everything else as it was.
    const std::string quiet = TestSupport::MakeTempFolder("vardok-sounds-off");
    std::ofstream(quiet + "/prefs.json") << R"({"sound_enabled": 0})";
    // Seed, length and script repeat the first run; the preferences folder is the only difference,
    // so any change in the events comes from the switch.
    const auto off = Scenario::RunTraced({"--seconds", "80", "--seed", "1", "--input", script, "--prefs", quiet});
    ASSERT_EQ(off.Result.ExitCode, 0) << off.Result.Output;
    EXPECT_EQ(off.Count("sound"), 0);
    // Music events are dropped from both sides, so this does not check what the switch does to the
    // loop.
    EXPECT_EQ(WithoutAudio(off), WithoutAudio(run));
}

TEST(SoundsOfARound, InTheSandboxCityCrushesSoundByWhatThePlayerCrushedAndEveryRiseIsALevelUp)
{
    const auto run = Scenario::RunTraced({"--scene", "scenes/sandbox_player.json", "--seconds", "40", "--seed", "3",
                                          "--input", VARDOK_ASSETS_DIR "/input/sandbox_walk.json"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    // Only props and crowd destroyed by the player count here; destroyed enemies are left out.
    const int crushed = run.Count("destroyed", {{"destroyer", "player"}, {"victim", "prop"}}) +
                        run.Count("destroyed", {{"destroyer", "player"}, {"victim", "crowd"}});
    const int crunches = run.Count("sound", {{"name", "crush_small"}}) + run.Count("sound", {{"name", "crush_medium"}}) +
                         run.Count("sound", {{"name", "crush_large"}});
    EXPECT_GT(crunches, 0);
    EXPECT_LE(crunches, crushed) << "one at most per thing crushed (several in one frame are one crunch)";
    int rises = 0;
    // Marks that no level has been seen yet: the first event only sets the starting level and is
    // not a rise.
    int last = -1000;
    for (const auto& e : run.Events)
        if (e["event"] == "level_changed" && e["unit"] == "player")
        {
            const int level = e["level"].get<int>();
            // A jump over several levels is one rise, and a drop is none but lowers the mark:
            // levels 1, 2, 4, 3, 4 give three rises.
            rises += last != -1000 && level > last ? 1 : 0;
            last = level;
        }
    // Without this, a run with no rises and no sounds would pass the next check.
    EXPECT_GE(rises, 1);
    EXPECT_EQ(run.Count("sound", {{"name", "level_up"}}), rises);
}
