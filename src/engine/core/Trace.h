// The run trace: JSON lines, one event per line in the order they happen, each starting
// with "t" (game time), "frame" and "event". Nothing in it depends on the wall clock, so
// the same seed and input give the same bytes.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Engine
{
    class Trace
    {
    public:
        // Starts writing to `path` (replacing it), closing any trace already open, and hooks
        // the log (warnings and errors as `log` events), haptics (`haptic`), analytics
        // (`analytics`) and audio (`sound` and `music`, with `name`). On failure an error
        // naming the file is logged and false returned.
        static bool Open(const std::string& path);
        // Flushes, closes and unhooks; nothing happens when no trace is open.
        static void Close();
        [[nodiscard]] static bool IsOpen();

        // Writes one line: "t" (the current clock's game time, 4 decimals), "frame", "event",
        // then the members of `extra` by key. Numbers with a fraction are written with 4
        // decimals too. Ignored when no trace is open.
        // @warning `extra` must be an object (or null); its "t", "frame" and "event" are dropped.
        static void Event(const std::string& name, const nlohmann::json& extra = nlohmann::json::object());

        // The line Event would write, without its newline.
        [[nodiscard]] static std::string FormatLine(double time, long frame, const std::string& name,
                                                    const nlohmann::json& extra);
    };
}
