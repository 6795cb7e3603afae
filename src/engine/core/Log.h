// The engine log: messages keep their exact text (rich-text tags included) and go to
// every registered sink; the console sink renders colour tags as ANSI colours on stderr.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
    enum class LogLevel
    {
        Info,
        Warning,
        Error
    };

    // One recorded message, as a capture sink keeps it.
    struct LogRecord
    {
        LogLevel Level = LogLevel::Info;
        std::string Message;

        friend bool operator==(const LogRecord&, const LogRecord&) = default;
    };

    class Log
    {
    public:
        using Sink = std::function<void(LogLevel, const std::string&)>;
        using SinkId = int;

        static void Info(std::string message);
        static void Warning(std::string message);
        static void Error(std::string message);
        static void Write(LogLevel level, std::string message);

        // Adds a sink that receives every message after the console; returns its id.
        static SinkId AddSink(Sink sink);
        // @warning A sink removed while a message is being delivered still gets that message.
        static void RemoveSink(SinkId id);

        // The console sink (stderr, ANSI colours) is on unless turned off.
        static void SetConsoleEnabled(bool enabled);
        [[nodiscard]] static bool ConsoleEnabled();

        // The console rendering of a message: <color=NAME>, <color=#rrggbb> and <b> become
        // ANSI escapes (an unknown colour shows in the default colour); other tags and
        // unmatched closing tags stay as written. The console uses it when stderr is a
        // terminal and NO_COLOR is unset, and StripTags otherwise.
        [[nodiscard]] static std::string ToAnsi(const std::string& message);
        // The same message with the colour and bold tags removed.
        [[nodiscard]] static std::string StripTags(const std::string& message);
        // "info", "warning" or "error".
        [[nodiscard]] static const char* LevelName(LogLevel level);
    };

    // Records every message while alive (tests); optionally silences the console meanwhile.
    class ScopedLogCapture
    {
    public:
        explicit ScopedLogCapture(bool silenceConsole = true);
        ~ScopedLogCapture();
        ScopedLogCapture(const ScopedLogCapture&) = delete;
        ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

        [[nodiscard]] const std::vector<LogRecord>& Records() const { return _records; }
        // Messages of one level, in order.
        [[nodiscard]] std::vector<std::string> Messages(LogLevel level) const;
        // True when some message of this level contains the given text.
        [[nodiscard]] bool Contains(LogLevel level, const std::string& text) const;
        void Clear() { _records.clear(); }

    private:
        std::vector<LogRecord> _records;
        Log::SinkId _sink;
        bool _silenced;
        bool _consoleWas;
    };
}
