// The log's sink registry and console sink.
#include "engine/core/Log.h"

#include "engine/core/Listeners.h"
#include "engine/core/RichText.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        struct LogState
        {
            Listeners<LogLevel, const std::string&> Sinks;
            bool Console = true;
            // Decided once, when the state is first used; later changes to the environment or to
            // stderr have no effect. NO_COLOR counts as set even when its value is empty.
            bool ConsoleColour = ::isatty(STDERR_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
        };

        // Never destroyed, so that code running at exit can still log.
        LogState& State()
        {
            static LogState& state = *new LogState;
            return state;
        }

        // Info lines get no prefix. The prefix carries its own escapes and is added outside
        // RichText::Render, which handles the message's tags alone.
        void WriteConsole(LogLevel level, const std::string& message, bool colour)
        {
            std::string line;
            if (level == LogLevel::Warning)
                line = colour ? "\x1b[33m[warning]\x1b[0m " : "[warning] ";
            else if (level == LogLevel::Error)
                line = colour ? "\x1b[31m[error]\x1b[0m " : "[error] ";
            line += RichText::Render(message, colour);
            line += '\n';
            // One write per line keeps lines whole when several processes share stderr.
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    }

    void Log::Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    void Log::Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    void Log::Error(std::string message) { Write(LogLevel::Error, std::move(message)); }

    // The console comes first, then the sinks in the order added. Sinks receive the message with
    // its tags unrendered, and turning the console off does not affect them, which is what lets
    // ScopedLogCapture silence the one and still record.
    void Log::Write(LogLevel level, std::string message)
    {
        LogState& state = State();
        if (state.Console)
            WriteConsole(level, message, state.ConsoleColour);
        state.Sinks.Notify(level, message);
    }

    Log::SinkId Log::AddSink(Sink sink) { return State().Sinks.Add(std::move(sink)); }
    void Log::RemoveSink(SinkId id) { State().Sinks.Remove(id); }

    void Log::SetConsoleEnabled(bool enabled) { State().Console = enabled; }
    bool Log::ConsoleEnabled() { return State().Console; }

    std::string Log::ToAnsi(const std::string& message) { return RichText::Render(message, true); }
    std::string Log::StripTags(const std::string& message) { return RichText::Render(message, false); }

    const char* Log::LevelName(LogLevel level)
    {
        switch (level)
        {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        }
        // Reached only by a value outside the enumeration, such as one made by a cast.
        return "info";
    }

    // The console setting is read before it is changed, so nested captures restore correctly when
    // destroyed in reverse order: the inner one saves "off" and the outer one brings back the
    // original.
    ScopedLogCapture::ScopedLogCapture(bool silenceConsole)
        : _silenced(silenceConsole), _consoleWas(Log::ConsoleEnabled())
    {
        // The sink holds this object's address, so the object cannot be copied and must remove the
        // sink before its records go away.
        _sink = Log::AddSink([this](LogLevel level, const std::string& message) {
            _records.push_back({level, message});
        });
        if (_silenced)
            Log::SetConsoleEnabled(false);
    }

    ScopedLogCapture::~ScopedLogCapture()
    {
        Log::RemoveSink(_sink);
        if (_silenced)
            Log::SetConsoleEnabled(_consoleWas);
    }

    std::vector<std::string> ScopedLogCapture::Messages(LogLevel level) const
    {
        std::vector<std::string> out;
        for (const LogRecord& r : _records)
            if (r.Level == level)
                out.push_back(r.Message);
        return out;
    }

    // A case-sensitive substring search on the text with its tags; an empty text matches any
    // record of that level.
    bool ScopedLogCapture::Contains(LogLevel level, const std::string& text) const
    {
        for (const LogRecord& r : _records)
            if (r.Level == level && r.Message.find(text) != std::string::npos)
                return true;
        return false;
    }
}
