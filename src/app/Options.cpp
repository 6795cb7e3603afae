// Strict parsing: every option is known, every value well-formed, or the run does not start.
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace App
{
    namespace
    {
        // Succeeds only when the whole text is one number: "0.5s" stops at the s, so ptr falls
        // short of end, and empty text fails outright. from_chars also reads "inf" and "nan",
        // which is why isfinite is tested. On failure out may still have been written, as "5x"
        // leaves 5 there.
        bool ParseDouble(const std::string& text, double& out)
        {
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, out);
            return ec == std::errc() && ptr == end && std::isfinite(out);
        }

        // A command-line word as it goes into a message.
        std::string ShortValue(const std::string& text)
        {
            // Limits the result to 80 characters, dots included: a word of 81 keeps its first 77
            // and gains three dots.
            constexpr std::size_t Max = 80;
            return text.size() <= Max ? text : text.substr(0, Max - 3) + "...";
        }

        // Takes decimal digits only, up to the end of the text. A number too large for T fails
        // instead of wrapping, "1.5" fails at the point, and a minus sign is accepted only when T
        // is signed, so "-1" is no seed.
        template <typename T>
        bool ParseInteger(const std::string& text, T& out)
        {
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, out);
            return ec == std::errc() && ptr == end;
        }
    }

    long FrameBudget(const Options& o)
    {
        // Tests whether the option was given, not its value, so an explicit 0 means no frames
        // rather than the fallback.
        if (o.Frames)
            return *o.Frames;
        const double fallback = o.Autoplay && o.BotRounds > 0 ? 600.0 : 10.0;
        const double seconds = o.Seconds ? *o.Seconds : o.ExitAfter ? *o.ExitAfter : fallback;
        // The quotient can land a hair off a whole number, so it is rounded and not cut: 10 s at
        // 1/60 gives 600. Where the delta does not divide the time the nearest count wins, as 1 s
        // at 0.3 gives 3. ParseOptions refuses deltas below MinFrameDelta, which rules out a
        // division by zero.
        return std::lround(seconds / o.FrameDelta);
    }

    std::string Usage()
    {
        // The limits and defaults in this text are typed by hand. A change to the bounds in
        // Options.h or to a setter's range in ParseOptions has to be repeated here.
        return "usage: vardok [options]\n"
               "  --headless              run without a window (fixed frame delta)\n"
               "  --frames N              stop after N frames (windowed runs too)\n"
               "  --seconds S             stop after S seconds (at most 1000000; windowed runs too)\n"
               "  --dt SECONDS            fixed frame delta, 0.0001 to 1 (default 1/60 headless;\n"
               "                          windowed runs use the real time between frames unless\n"
               "                          it is given)\n"
               "  --seed N                seed of the global random generator\n"
               "  --prefs DIR             folder of the preference store\n"
               "  --assets DIR            assets folder\n"
               "  --scene PATH            start from this scene (asset path or file)\n"
               "  --input FILE            scripted pointer input (JSON); in a window it replaces\n"
               "                          the mouse, touch and direction keys\n"
               "  --trace FILE            write the JSON-lines trace\n"
               "  --screenshot-at S       save a PNG of the frame at S seconds\n"
               "  --screenshot FILE       where to save it (default screenshot.png)\n"
               "  --exit-after S          quit after S seconds\n"
               "  --autoplay              a bot plays through the pointer\n"
               "  --bot-skill S           the bot's skill, 0 to 1 (default 1)\n"
               "  --bot-rounds N          stop once the bot has played N rounds\n"
               "  --window WxH            window size (default 540x960); headless runs take it as\n"
               "                          their screen size (default 1080x1920)\n"
               "  --save-loop N           save the preference store N times and exit (crash tests)\n"
               "  --help                  this text\n";
    }

    // Stops at the first bad word and returns with Error set. Values then holds whatever was read
    // before it, possibly including the refused value itself, so callers must look at Error before
    // using Values.
    ParseResult ParseOptions(const std::vector<std::string>& args)
    {
        ParseResult result;
        Options& o = result.Values;
        using Setter = std::function<bool(const std::string&)>;
        // One table row: Set checks and stores the value and returns false to refuse it. Expected
        // is a bare pointer, so its text must live as long as the table.
        struct Valued
        {
            Setter Set;
            const char* Expected;  // shown when the value is refused
        };
        // Makes a setter bound to one optional field. The assignment comes last in the chain,
        // after every check, so a refused value leaves the field unset; the comma then yields true
        // even when s is 0.
        const auto seconds = [](std::optional<double>& target) {
            return [&target](const std::string& v) {
                double s = 0;
                return ParseDouble(v, s) && s >= 0 && s <= MaxSeconds && (target = s, true);
            };
        };
        // Has to be declared before the table and outlive it, because the rows keep its c_str().
        // The cast to long makes the text read 1000000, without decimals.
        const std::string secondsText = "seconds from 0 to " + std::to_string(static_cast<long>(MaxSeconds));
        // Built anew on each call, since the setters capture this call's options by reference.
        const std::map<std::string, Valued> valued = {
            {"--frames", {[&](const std::string& v) { long n = 0; return ParseInteger(v, n) && n >= 0 && (o.Frames = n, true); },
                          "a whole number of frames, 0 or more"}},
            {"--seconds", {seconds(o.Seconds), secondsText.c_str()}},
            {"--dt", {[&](const std::string& v) {
                          // Parses straight into FrameDelta and checks the range afterwards.
                          // FixedDelta is set last, so it turns true only for an accepted delta.
                          return ParseDouble(v, o.FrameDelta) && o.FrameDelta >= MinFrameDelta && o.FrameDelta <= MaxFrameDelta &&
                                 (o.FixedDelta = true);
                      },
                      "a frame delta from 0.0001 to 1 second"}},
            {"--seed", {[&](const std::string& v) { unsigned long long n = 0; return ParseInteger(v, n) && (o.Seed = n, true); },
                        "a whole number, 0 or more"}},
            {"--prefs", {[&](const std::string& v) { o.PrefsFolder = v; return !v.empty(); }, "a folder"}},
            {"--assets", {[&](const std::string& v) { o.AssetsFolder = v; return !v.empty(); }, "a folder"}},
            {"--scene", {[&](const std::string& v) { o.Scene = v; return !v.empty(); }, "a scene asset path or file"}},
            {"--input", {[&](const std::string& v) { o.InputFile = v; return !v.empty(); }, "a file"}},
            {"--trace", {[&](const std::string& v) { o.TraceFile = v; return !v.empty(); }, "a file"}},
            {"--screenshot-at", {seconds(o.ScreenshotAt), secondsText.c_str()}},
            {"--screenshot", {[&](const std::string& v) { o.ScreenshotFile = v; return !v.empty(); }, "a file"}},
            {"--exit-after", {seconds(o.ExitAfter), secondsText.c_str()}},
            {"--save-loop", {[&](const std::string& v) { long n = 0; return ParseInteger(v, n) && n >= 1 && (o.SaveLoop = n, true); },
                             "a whole number of saves, 1 or more"}},
            {"--bot-skill", {[&](const std::string& v) { return ParseDouble(v, o.BotSkill) && o.BotSkill >= 0 && o.BotSkill <= 1; },
                             "a skill from 0 to 1"}},
            {"--bot-rounds", {[&](const std::string& v) { return ParseInteger(v, o.BotRounds) && o.BotRounds >= 0; },
                              "a whole number of rounds, 0 or more"}},
            {"--window", {[&](const std::string& v) {
                              // Splits at the first x: "540x960" gives 540 and 960. In "1x2x3" the
                              // second part is "2x3", which ParseInteger refuses, as it does the
                              // empty part of "x960" or "540x".
                              const auto x = v.find('x');
                              // The npos test must come first. Without it "540" would pass as
                              // 540x540, because npos + 1 wraps to 0 and both substr calls return
                              // the whole text.
                              return x != std::string::npos && ParseInteger(v.substr(0, x), o.WindowWidth) &&
                                     ParseInteger(v.substr(x + 1), o.WindowHeight) && o.WindowWidth >= 64 &&
                                     o.WindowHeight >= 64 && o.WindowWidth <= 8192 && o.WindowHeight <= 8192 &&
                                     (o.WindowGiven = true);
                          },
                          "WIDTHxHEIGHT, each from 64 to 8192"}},
        };
        // Options are applied in order, so a repeated one overrides the earlier. --help does not
        // end the loop, and a bad word after it is still an error.
        for (std::size_t i = 0; i < args.size(); ++i)
        {
            const std::string& arg = args[i];
            if (arg == "--headless")
                o.Headless = true;
            else if (arg == "--autoplay")
                o.Autoplay = true;
            else if (arg == "--help" || arg == "-h")
                o.Help = true;
            else if (auto it = valued.find(arg); it != valued.end())
            {
                // The next word is taken as the value whatever it looks like: "--seed --headless"
                // fails as a bad seed, not as a missing one.
                if (i + 1 >= args.size())
                {
                    result.Error = arg + " needs a value";
                    return result;
                }
                // Advancing i here consumes the value, so the loop does not read it as an option.
                // arg still refers to the option's own word, which the message below needs.
                if (!it->second.Set(args[++i]))
                {
                    result.Error = "bad value for " + arg + ": \"" + ShortValue(args[i]) + "\" (expected " + it->second.Expected + ")";
                    return result;
                }
            }
            else
            {
                result.Error = "unknown option \"" + ShortValue(arg) + "\"";
                return result;
            }
        }
        // Waits until all words are read, since --screenshot may follow --screenshot-at. An empty
        // name can only mean that none was given, because the setter refuses "".
        if (o.ScreenshotAt && o.ScreenshotFile.empty())
            o.ScreenshotFile = "screenshot.png";
        return result;
    }
}
