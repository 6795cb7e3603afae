// Scripted pointer input for headless runs: timed down/move/up events authored in the
// portrait reference resolution, fed into an Input as game time passes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Engine
{
    class Input;
    struct Screen;

    class InputScript
    {
    public:
        enum class EventType
        {
            Down,
            Move,
            Up
        };

        struct Event
        {
            double Time = 0.0;           // game seconds
            EventType Type = EventType::Down;
            glm::vec2 Position{0.0f};    // reference pixels (1080 x 1920, origin bottom-left)
        };

        InputScript() = default;
        explicit InputScript(std::vector<Event> events, std::string source = "");

        // Reads a JSON array of {"t": seconds, "type": "down"|"move"|"up", "x": px, "y": px}.
        // A missing or unreadable file logs an error and gives an empty script; a malformed
        // entry logs an error naming the file, the entry index and the field, and is skipped.
        // Events are kept in time order (entries with equal times in file order).
        [[nodiscard]] static InputScript Load(const std::string& path);
        [[nodiscard]] static InputScript Parse(const nlohmann::json& json, const std::string& source);

        // Call before each frame's Input::BeginFrame with that frame's game time: reports to
        // the input every event not yet fed whose time is at or before `time`, scaled from
        // the reference resolution to the screen's pixels.
        void Feed(double time, Input& input, const Screen& screen);
        // The same on Input::Current() and Screen::Current().
        void Feed(double time);

        [[nodiscard]] const std::vector<Event>& Events() const { return _events; }
        [[nodiscard]] const std::string& Source() const { return _source; }
        // Every event has been fed.
        [[nodiscard]] bool Finished() const { return _next >= _events.size(); }
        // Starts feeding from the first event again.
        void Rewind() { _next = 0; }

    private:
        std::vector<Event> _events;
        std::string _source;
        std::size_t _next = 0;
    };
}
