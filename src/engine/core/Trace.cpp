// Trace file writing, fixed-precision number formatting and the log, haptics, analytics and
// audio hooks.
#include "engine/core/Trace.h"

#include "engine/core/Analytics.h"
#include "engine/core/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>

namespace Engine
{
    namespace
    {
        using Json = nlohmann::json;

        // A non-null File is what marks a trace as open. The four ids are those of the hooks made
        // by Hook, kept so that Unhook can remove them; Path outlives the file so that a failure
        // message can still name it.
        struct TraceState
        {
            std::FILE* File = nullptr;
            std::string Path;
            Log::SinkId LogSink = 0;
            int HapticListener = 0;
            int AnalyticsListener = 0;
            int AudioListener = 0;
        };

        // Never destroyed, so that messages logged at exit still find it; exit() flushes the
        // open file.
        TraceState& State()
        {
            static TraceState& state = *new TraceState;
            return state;
        }

        void AppendNumber(std::string& out, double value)
        {
            // JSON has no notation for NaN or infinity, so writing them as numbers would make the
            // line unparsable.
            if (!std::isfinite(value))
            {
                out += "null";
                return;
            }
            char text[64];
            std::snprintf(text, sizeof text, "%.4f", value);
            // "-0.0000" and "0.0000" are the same moment; write one of them.
            out += std::string_view(text) == "-0.0000" ? "0.0000" : text;
        }

        // Writes a value recursively instead of dumping it whole, so that floats at any depth get
        // the fixed format: the integer 3 stays 3, while 3.0 becomes 3.0000.
        void AppendValue(std::string& out, const Json& value)
        {
            switch (value.type())
            {
            case Json::value_t::number_float:
                AppendNumber(out, value.get<double>());
                return;
            case Json::value_t::object:
            {
                out += '{';
                bool first = true;
                for (const auto& [key, member] : value.items())
                {
                    if (!first)
                        out += ',';
                    first = false;
                    // Dumping the key as a JSON string supplies the quotes and escapes. The -1
                    // asks for compact output, and the replace handler substitutes invalid UTF-8
                    // where the default would throw.
                    out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
                    out += ':';
                    AppendValue(out, member);
                }
                out += '}';
                return;
            }
            case Json::value_t::array:
            {
                out += '[';
                for (size_t i = 0; i < value.size(); ++i)
                {
                    if (i > 0)
                        out += ',';
                    AppendValue(out, value[i]);
                }
                out += ']';
                return;
            }
            default:
                // Strings from the game (log messages) may hold any bytes: never throw on them.
                out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
        }

        void Unhook(TraceState& state)
        {
            Log::RemoveSink(state.LogSink);
            IHaptics::RemoveListener(state.HapticListener);
            IAnalytics::RemoveListener(state.AnalyticsListener);
            IAudio::RemoveListener(state.AudioListener);
            state.LogSink = state.HapticListener = state.AnalyticsListener = state.AudioListener = 0;
        }

        // The callbacks capture nothing: they reach the open file through Trace::Event and
        // State(). Each id must be stored, as Unhook has no other way to remove the hook.
        void Hook(TraceState& state)
        {
            state.LogSink = Log::AddSink([](LogLevel level, const std::string& message) {
                // Info messages are left out, so ordinary logging does not appear in the trace.
                if (level != LogLevel::Info)
                    Trace::Event("log", {{"level", Log::LevelName(level)}, {"message", message}});
            });
            state.HapticListener = IHaptics::AddListener([](HapticKind kind) {
                Trace::Event("haptic", {{"kind", HapticKindName(kind)}});
            });
            state.AnalyticsListener = IAnalytics::AddListener([](const AnalyticsEvent& event) {
                Json extra = {{"name", AnalyticsEventName(event.Kind)}};
                // The member is added only when the event carries a level; otherwise the key is
                // absent rather than null.
                if (event.Level)
                    extra["level"] = *event.Level;
                Trace::Event("analytics", extra);
            });
            state.AudioListener = IAudio::AddListener([](AudioCue cue, std::string_view name) {
                Trace::Event(cue == AudioCue::Music ? "music" : "sound", {{"name", std::string(name)}});
            });
        }
    }

    bool Trace::Open(const std::string& path)
    {
        // Closing first flushes the old file, which may have the same path, and removes its hooks;
        // otherwise each event would be traced twice and the old ids lost.
        Close();
        TraceState& state = State();
        // Binary mode keeps newlines as single bytes on platforms that would otherwise translate
        // them.
        state.File = std::fopen(path.c_str(), "wb");
        if (state.File == nullptr)
        {
            // The hooks are not in place yet and File is null, so this error does not reach the
            // trace.
            Log::Error("Trace: cannot open '" + path + "' for writing");
            return false;
        }
        state.Path = path;
        Hook(state);
        return true;
    }

    void Trace::Close()
    {
        TraceState& state = State();
        if (state.File == nullptr)
            return;
        Unhook(state);
        // Buffered data may reach the disk only here, so a full disk can first show up as a failed
        // close. The error is logged after File is cleared and the hooks are gone, so it cannot
        // write to the closed file.
        const bool ok = std::fclose(state.File) == 0;
        state.File = nullptr;
        if (!ok)
            Log::Error("Trace: writing '" + state.Path + "' failed; the trace is incomplete");
    }

    bool Trace::IsOpen() { return State().File != nullptr; }

    std::string Trace::FormatLine(double time, long frame, const std::string& name, const Json& extra)
    {
        // The line is assembled by hand because a Json object sorts its keys and would put "event"
        // before "t". Time 1.5, frame 90, name "jump" and a height of 2 give
        // {"t":1.5000,"frame":90,"event":"jump","height":2}.
        std::string line = "{\"t\":";
        AppendNumber(line, time);
        line += ",\"frame\":" + std::to_string(frame) + ",\"event\":";
        AppendValue(line, Json(name));
        if (extra.is_object())
            for (const auto& [key, value] : extra.items())
            {
                // Writing these again would put duplicate keys in the line.
                if (key == "t" || key == "frame" || key == "event")
                    continue;
                line += ',';
                AppendValue(line, Json(key));
                line += ':';
                AppendValue(line, value);
            }
        line += '}';
        return line;
    }

    void Trace::Event(const std::string& name, const Json& extra)
    {
        TraceState& state = State();
        if (state.File == nullptr)
            return;
        const Clock& clock = Clock::Current();
        const std::string line = FormatLine(clock.TimeAsDouble(), clock.FrameCount(), name, extra) + "\n";
        // The stream is buffered, so a failure may belong to an earlier line than the one being
        // written.
        if (std::fwrite(line.data(), 1, line.size(), state.File) != line.size())
        {
            // Stop first, so that the error below is not itself traced into the failing file.
            Unhook(state);
            std::fclose(state.File);
            // With File null, later events are ignored and Close returns at once instead of
            // closing the file a second time.
            state.File = nullptr;
            Log::Error("Trace: writing '" + state.Path + "' failed; the trace stops here");
        }
    }
}
