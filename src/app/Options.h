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
        double FrameDelta = 1.0 / 60.0;  // headless runs, and windowed ones with FixedDelta
        bool FixedDelta = false;         // --dt given: every frame, windowed too, lasts FrameDelta
        std::optional<unsigned long long> Seed;
        std::string PrefsFolder;  // "" = the user's data folder
        std::string AssetsFolder; // "" = the built-in assets folder
        std::string Scene;        // "" = build scene 0
        std::string InputFile;
        std::string TraceFile;
        std::optional<double> ScreenshotAt;
        std::string ScreenshotFile;
        std::optional<double> ExitAfter;
        // Saves the preference store this many times and exits, booting nothing (crash tests of saving).
        std::optional<long> SaveLoop;
        int WindowWidth = 540;
        int WindowHeight = 960;
        bool WindowGiven = false;  // --window given: headless runs take it as their screen size
        bool Autoplay = false;    // the bot plays through the pointer
        double BotSkill = 1.0;    // 0..1
        int BotRounds = 0;        // stop once the bot has played this many rounds (0: no limit)
        bool Help = false;
    };

    // Bounds of the timing options, so that every frame count they give is a whole number
    // that fits (some 11 days of game time, frames of 0.1 ms to 1 s).
    inline constexpr double MaxSeconds = 1.0e6;
    inline constexpr double MinFrameDelta = 1.0e-4;
    inline constexpr double MaxFrameDelta = 1.0;

    struct ParseResult
    {
        Options Values;
        std::string Error;  // empty when the command line is valid
    };

    [[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);
    // How many frames a headless run lasts: --frames, else --seconds, else --exit-after, else
    // 10 s (so that nothing runs forever by accident; 600 s for a bot asked for a number of
    // rounds). The options' bounds keep it in a long.
    [[nodiscard]] long FrameBudget(const Options& options);
    [[nodiscard]] std::string Usage();
}
