// The command line of the vardok executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App
{
    struct Options
    {
        bool Headless = false;
        std::optional<long> Frames;
        std::optional<double> Seconds;
        double FrameDelta = 1.0 / 60.0;  // headless runs
        std::optional<unsigned long long> Seed;
        std::string PrefsFolder;  // "" = the user's data folder
        std::string AssetsFolder; // "" = the built-in assets folder
        std::string Scene;        // "" = build scene 0
        std::string InputFile;
        std::string TraceFile;
        std::optional<double> ScreenshotAt;
        std::string ScreenshotFile;
        std::optional<double> ExitAfter;
        int WindowWidth = 540;
        int WindowHeight = 960;
        bool Autoplay = false;    // the bot plays through the pointer
        double BotSkill = 1.0;    // 0..1
        int BotRounds = 0;        // stop once the bot has played this many rounds (0: no limit)
        bool Help = false;
    };

    struct ParseResult
    {
        Options Values;
        std::string Error;  // empty when the command line is valid
    };

    [[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);
    [[nodiscard]] std::string Usage();
}
