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
        bool ParseDouble(const std::string& text, double& out)
        {
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, out);
            return ec == std::errc() && ptr == end && std::isfinite(out);
        }

        template <typename T>
        bool ParseInteger(const std::string& text, T& out)
        {
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, out);
            return ec == std::errc() && ptr == end;
        }
    }

    std::string Usage()
    {
        return "usage: vardok [options]\n"
               "  --headless              run without a window (fixed frame delta)\n"
               "  --frames N              stop after N frames\n"
               "  --seconds S             stop after S seconds of game time\n"
               "  --dt SECONDS            headless frame delta (default 1/60)\n"
               "  --seed N                seed of the global random generator\n"
               "  --prefs DIR             folder of the preference store\n"
               "  --assets DIR            assets folder\n"
               "  --scene PATH            start from this scene (asset path or file)\n"
               "  --input FILE            scripted pointer input (JSON)\n"
               "  --trace FILE            write the JSON-lines trace\n"
               "  --screenshot-at S       save a PNG of the frame at S seconds\n"
               "  --screenshot FILE       where to save it (default screenshot.png)\n"
               "  --exit-after S          quit after S seconds\n"
               "  --autoplay              a bot plays through the pointer\n"
               "  --bot-skill S           the bot's skill, 0 to 1 (default 1)\n"
               "  --bot-rounds N          stop once the bot has played N rounds\n"
               "  --window WxH            window size (default 540x960)\n"
               "  --help                  this text\n";
    }

    ParseResult ParseOptions(const std::vector<std::string>& args)
    {
        ParseResult result;
        Options& o = result.Values;
        using Setter = std::function<bool(const std::string&)>;
        const std::map<std::string, Setter> valued = {
            {"--frames", [&](const std::string& v) { long n = 0; return ParseInteger(v, n) && n >= 0 && (o.Frames = n, true); }},
            {"--seconds", [&](const std::string& v) { double s = 0; return ParseDouble(v, s) && s >= 0 && (o.Seconds = s, true); }},
            {"--dt", [&](const std::string& v) { return ParseDouble(v, o.FrameDelta) && o.FrameDelta > 0 && o.FrameDelta <= 1; }},
            {"--seed", [&](const std::string& v) { unsigned long long n = 0; return ParseInteger(v, n) && (o.Seed = n, true); }},
            {"--prefs", [&](const std::string& v) { o.PrefsFolder = v; return !v.empty(); }},
            {"--assets", [&](const std::string& v) { o.AssetsFolder = v; return !v.empty(); }},
            {"--scene", [&](const std::string& v) { o.Scene = v; return !v.empty(); }},
            {"--input", [&](const std::string& v) { o.InputFile = v; return !v.empty(); }},
            {"--trace", [&](const std::string& v) { o.TraceFile = v; return !v.empty(); }},
            {"--screenshot-at", [&](const std::string& v) { double s = 0; return ParseDouble(v, s) && s >= 0 && (o.ScreenshotAt = s, true); }},
            {"--screenshot", [&](const std::string& v) { o.ScreenshotFile = v; return !v.empty(); }},
            {"--exit-after", [&](const std::string& v) { double s = 0; return ParseDouble(v, s) && s >= 0 && (o.ExitAfter = s, true); }},
            {"--bot-skill", [&](const std::string& v) { return ParseDouble(v, o.BotSkill) && o.BotSkill >= 0 && o.BotSkill <= 1; }},
            {"--bot-rounds", [&](const std::string& v) { return ParseInteger(v, o.BotRounds) && o.BotRounds >= 0; }},
            {"--window", [&](const std::string& v) {
                 const auto x = v.find('x');
                 return x != std::string::npos && ParseInteger(v.substr(0, x), o.WindowWidth) &&
                        ParseInteger(v.substr(x + 1), o.WindowHeight) && o.WindowWidth >= 64 && o.WindowHeight >= 64 &&
                        o.WindowWidth <= 8192 && o.WindowHeight <= 8192;
             }},
        };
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
                if (i + 1 >= args.size())
                {
                    result.Error = arg + " needs a value";
                    return result;
                }
                if (!it->second(args[++i]))
                {
                    result.Error = "bad value for " + arg + ": \"" + args[i] + "\"";
                    return result;
                }
            }
            else
            {
                result.Error = "unknown option \"" + arg + "\"";
                return result;
            }
        }
        if (o.ScreenshotAt && o.ScreenshotFile.empty())
            o.ScreenshotFile = "screenshot.png";
        return result;
    }
}
