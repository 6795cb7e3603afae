// The executable given bad input: fatal cases exit non-zero with a message naming what could
// not be used; the others name it and play on. Nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"

namespace
{
    // Exact, case-sensitive substring match on the captured output: the tests pin a message's
    // wording, not its place or how often it appears.
    bool Says(const TestSupport::RunResult& result, const std::string& text) { return result.Output.find(text) != std::string::npos; }

    // A copy of the shipped assets that a test may break.
    struct AssetsCopy
    {
        // Must stay the first member: Root and Prefs are built from it, and members are
        // initialized in declaration order.
        std::string Folder = TestSupport::MakeTempFolder("vardok-assets");
        std::string Root = Folder + "/assets";
        // Shared by all runs of one copy, so what one run saves is there for the next; it lies
        // inside Folder and is removed with it.
        std::string Prefs = Folder + "/prefs";

        // Without the recursive option the subfolders (scenes, configs, templates) would be left
        // out. A failed copy throws, which fails the test.
        AssetsCopy() { std::filesystem::copy(VARDOK_ASSETS_DIR, Root, std::filesystem::copy_options::recursive); }
        ~AssetsCopy()
        {
            // The error_code overload reports failure instead of throwing, as an exception leaving
            // a destructor would end the whole test program.
            std::error_code ec;
            std::filesystem::remove_all(Folder, ec);
        }

        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is written out before a following Run starts the executable. The file's folder must
        // already exist.
        void Write(const std::string& path, const std::string& text) const { std::ofstream(Root + "/" + path) << text; }

        [[nodiscard]] TestSupport::RunResult Run(std::vector<std::string> extra) const
        {
            std::vector<std::string> args{"--headless", "--assets", Root, "--prefs", Prefs, "--seed", "3"};
            // The case's own options follow the common ones; the fixed seed keeps the runs
            // repeatable.
            args.insert(args.end(), extra.begin(), extra.end());
            return TestSupport::RunVardok(args);
        }
    };

    TEST(BadInputRun, AFirstSceneThatCannotBeReadEndsTheRunWithAMessage)
    {
        struct Case
        {
            const char* Name;
            std::string BuildList;  // written over scenes/build.json unless empty
            std::vector<std::string> Args;
            std::vector<std::string> Says;
        };
        // One copy serves all the cases, so whatever a case changes has to be put back before the
        // next.
        AssetsCopy assets;
        // A folder with a scene file's name: the path exists, yet it cannot be read as a file.
        std::filesystem::create_directory(assets.Root + "/scenes/folder.json");
        const Case cases[] = {
            {"a missing --scene", "", {"--scene", "scenes/nowhere.json"}, {"scenes/nowhere.json: cannot open", "no scene could be loaded: \"scenes/nowhere.json\""}},
            {"a template as --scene", "", {"--scene", "templates/units/enemy.json"},
             {"templates/units/enemy.json: is an object template, expected a scene", "no scene could be loaded"}},
            {"a folder as --scene", "", {"--scene", "scenes/folder.json"}, {"scenes/folder.json: cannot open", "it is a folder"}},
            {"a broken --scene", "", {"--scene", "configs/providers/broken.json"}, {"broken JSON", "no scene could be loaded"}},
            {"an empty build list", "[]", {}, {"outside the build list", "no scene could be loaded: build scene 0"}},
            {"build scene 0 missing", R"(["scenes/gone.json", "scenes/game.json"])", {}, {"scenes/gone.json: cannot open", "build scene 0"}},
            {"a broken build list", "[\"scenes/init.json\", 1e400]", {}, {"scenes/build.json: broken JSON", "number overflow"}},
        };
        // 100,000 opening brackets meet a single closing one, so the text is invalid as well as
        // deeply nested; a parser that recursed once per level could run out of stack here.
        assets.Write("configs/providers/broken.json", "{\"objects\": [" + std::string(100000, '[') + "]}");
        for (const Case& c : cases)
        {
            // An empty string means the build list in place is kept; the two characters "[]" are
            // not empty, so that case does write a list without scenes.
            if (!c.BuildList.empty())
                assets.Write("scenes/build.json", c.BuildList);
            std::vector<std::string> args = c.Args;
            // Bounds the run: should a scene load after all, it stops after 30 frames and the exit
            // code check fails, instead of the test hanging.
            args.insert(args.end(), {"--frames", "30"});
            const TestSupport::RunResult result = assets.Run(args);
            // Exit code 1 means the run started and could not go on; a refused command line gives
            // 2. EXPECT rather than ASSERT lets the remaining cases run and the build list be
            // restored.
            EXPECT_EQ(result.ExitCode, 1) << c.Name << "\n" << result.Output;
            for (const std::string& text : c.Says)
                EXPECT_TRUE(Says(result, text)) << c.Name << ": missing \"" << text << "\" in\n" << result.Output;
            // Restores a valid list, since the cases with an empty BuildList rely on finding one.
            assets.Write("scenes/build.json", R"(["scenes/init.json", "scenes/game.json"])");
        }
    }

    TEST(BadInputRun, TimingOptionsOutsideTheirRangeAreRefusedWithTheRange)
    {
        // Values too large, too small, not a number, and zero where at least one is needed; each
        // pair is an option and its value.
        const std::vector<std::vector<std::string>> cases = {
            {"--seconds", "1e300"}, {"--dt", "1e-300"}, {"--dt", "2"}, {"--exit-after", "1e300"},
            {"--screenshot-at", "1e7"}, {"--seconds", "nan"}, {"--save-loop", "0"},
        };
        for (const auto& args : cases)
        {
            const auto result = TestSupport::RunVardok(args);
            EXPECT_EQ(result.ExitCode, 2) << args[0] << " " << args[1];
            // For "--dt" and "2" the text sought is: bad value for --dt: "2" (expected. It stops
            // where the range begins, so the bounds can change without touching this test.
            EXPECT_TRUE(Says(result, "bad value for " + args[0] + ": \"" + args[1] + "\" (expected ")) << result.Output;
        }
        const std::string prefs = TestSupport::MakeTempFolder("vardok-timing");
        // Half a second in steps of 0.0001 is 5000 steps: the smallest step is accepted and also
        // played through.
        const auto longest = TestSupport::RunVardok({"--headless", "--prefs", prefs, "--seconds", "0.5", "--dt", "0.0001"});
        EXPECT_EQ(longest.ExitCode, 0) << "the bounds themselves are accepted\n" << longest.Output;
        std::filesystem::remove_all(prefs);
    }

    TEST(BadInputRun, AnInputScriptThatIsAFolderIsNamedAndPlayGoesOn)
    {
        const std::string folder = TestSupport::MakeTempFolder("vardok-input");
        // The same folder serves as preference folder and as input script; only the second use is
        // wrong, and it must not end the run.
        const auto result = TestSupport::RunVardok({"--headless", "--prefs", folder, "--input", folder, "--frames", "30"});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Says(result, "InputScript " + folder + ": cannot read it: it is a folder")) << result.Output;
        std::filesystem::remove_all(folder);
    }

    TEST(BadInputRun, AGameplayProviderWithoutItsPlayerOrEnemyConfigNamesTheFieldAndPlaysOn)
    {
        struct Case
        {
            const char* Name;
            std::string File;  // broken or removed
            std::string Text;  // "" removes it
            std::vector<std::string> Says;
        };
        // Messages about a field start with this path, then the field as a JSON pointer, such as
        // /_playerConfig.
        const std::string provider = "configs/providers/VardokProvider.json";
        // Each case expects the cause first (file not opened, broken JSON, wrong kind or type) and
        // then the provider's own line about the field left without a config. The number 1e400
        // breaks the JSON because a double ends near 1.8e308.
        const Case cases[] = {
            {"the player config deleted", "configs/player/PlayerConfig.json", "",
             {"configs/player/PlayerConfig.json: cannot open", provider + ": /_playerConfig: no PlayerConfig"}},
            {"the enemy config broken", "configs/enemy/EnemyConfig.json", "{\"type\": \"EnemyConfig\", \"MoveSpeed\": 1e400}",
             {"configs/enemy/EnemyConfig.json: broken JSON", "(referenced from " + provider + ": /_enemyConfig)",
              provider + ": /_enemyConfig: no EnemyConfig"}},
            {"a template named as the player config", provider,
             R"({"type": "VardokProvider", "_playerConfig": "templates/units/player.json", "_enemyConfig": "configs/enemy/EnemyConfig.json",
                 "_joystickConfig": "configs/input/JoystickConfig.json", "_crowdConfig": "configs/crowd/CrowdConfig.json",
                 "_destructionPoints": "configs/progression/DestructionPoints.json"})",
             {provider + ": /_playerConfig: \"templates/units/player.json\" is an object template, expected a config asset",
              provider + ": /_playerConfig: no PlayerConfig"}},
            {"another config type named as the enemy config", provider,
             R"({"type": "VardokProvider", "_playerConfig": "configs/player/PlayerConfig.json", "_enemyConfig": "configs/player/PlayerConfig.json",
                 "_joystickConfig": "configs/input/JoystickConfig.json", "_crowdConfig": "configs/crowd/CrowdConfig.json",
                 "_destructionPoints": "configs/progression/DestructionPoints.json"})",
             {provider + ": /_enemyConfig: \"configs/player/PlayerConfig.json\" is a config of type PlayerConfig, expected EnemyConfig",
              provider + ": /_enemyConfig: no EnemyConfig"}},
        };
        for (const Case& c : cases)
        {
            // A fresh copy for each case: files are deleted or overwritten here, and nothing is
            // put back.
            AssetsCopy assets;
            if (c.Text.empty())
                std::filesystem::remove(assets.Root + "/" + c.File);
            else
                assets.Write(c.File, c.Text);
            const TestSupport::RunResult result = assets.Run({"--seconds", "3"});
            EXPECT_EQ(result.ExitCode, 0) << c.Name << "\n" << result.Output;
            for (const std::string& text : c.Says)
                EXPECT_TRUE(Says(result, text)) << c.Name << ": missing \"" << text << "\" in\n" << result.Output;
        }
    }

    TEST(BadInputRun, APreferenceFileThatCannotBeReadIsMovedAsideAndTheGameStartsEveryTime)
    {
        // The first text is well-formed, with its brackets balanced, and is refused for its depth;
        // the second is refused for a number no double can hold.
        const std::pair<const char*, std::string> cases[] = {
            {"a value nested 100,000 deep", "{\"vibro_enabled\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
            {"a number beyond a double", R"({"ls_current_level": 1e400})"},
        };
        for (const auto& [name, content] : cases)
        {
            // A new folder per case, so that the file moved aside gets the suffix 1 each time.
            const std::string folder = TestSupport::MakeTempFolder("vardok-prefs");
            std::ofstream(folder + "/prefs.json") << content;
            // Both starts use the same folder: the first has to deal with the bad file, the second
            // must no longer meet it.
            for (int start = 0; start < 2; ++start)
            {
                const auto result = TestSupport::RunVardok({"--headless", "--prefs", folder, "--frames", "60"});
                EXPECT_EQ(result.ExitCode, 0) << name << ", start " << start << "\n" << result.Output;
                // One comparison checks both ways: the message must appear on start 0 and must be
                // absent on start 1.
                EXPECT_EQ(Says(result, "prefs.json' is unreadable"), start == 0) << name << ", start " << start << "\n" << result.Output;
                // The first case's file holds over 200,000 characters, so a message that quoted
                // its content would break this limit.
                EXPECT_LT(result.Output.size(), 2000u) << name;
            }
            std::ifstream aside(folder + "/prefs.json.corrupt-1");
            // Compares the whole content. A missing file reads as an empty string and so fails
            // too.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), content) << name << ": the unreadable file is kept";
            std::filesystem::remove_all(folder);
        }
    }

    TEST(BadInputRun, OutsizedAuthoredCountsAreBoundedWithTheFileNamed)
    {
        AssetsCopy assets;
        // The count is far above the limit of 1000; the message must give it as the whole number
        // 100000000, not as the 1e8 written here.
        assets.Write("configs/currency/CurrencyInstaller.json", R"({"type": "CurrencyInstaller", "_totalWallets": 1e8})");
        const TestSupport::RunResult result = assets.Run({"--seconds", "2"});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Says(result, "configs/currency/CurrencyInstaller.json: /_totalWallets: expected a value from 0 to 1000, got 100000000; clamped to 1000"))
            << result.Output;
    }
}
