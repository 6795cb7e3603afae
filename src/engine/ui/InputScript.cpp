// Reading and feeding scripted pointer input.
#include "engine/ui/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"

namespace Engine
{
    namespace
    {
        // Far beyond any run or screen; they keep times and positions finite as floats.
        constexpr double MaxTime = 1.0e7;
        // Applied to the absolute value of x and y, so negative positions off the screen are
        // allowed down to the same distance.
        constexpr double MaxPixels = 1.0e6;

        // Writes `out` only on success; on failure it logs the entry and field and returns false,
        // which makes Parse skip the entry.
        bool ReadNumber(const nlohmann::json& item, const char* field, const std::string& where, double& out)
        {
            const auto it = item.find(field);
            if (it == item.end() || !it->is_number())
            {
                // The missing case is told apart first because the end iterator must not be
                // dereferenced.
                Log::Error(where + "." + field + ": expected a number" +
                           (it == item.end() ? std::string(" (missing)") : ", got " + DescribeJson(*it)));
                return false;
            }
            out = it->get<double>();
            return true;
        }

        bool ReadType(const nlohmann::json& item, const std::string& where, InputScript::EventType& out)
        {
            const auto it = item.find("type");
            // A missing or non-string type becomes empty text, which matches none of the names and
            // so ends in the error branch.
            const std::string text = it != item.end() && it->is_string() ? it->get<std::string>() : "";
            if (text == "down")
                out = InputScript::EventType::Down;
            else if (text == "move")
                out = InputScript::EventType::Move;
            else if (text == "up")
                out = InputScript::EventType::Up;
            else
            {
                Log::Error(where + ".type: expected \"down\", \"move\" or \"up\"" +
                           (it == item.end() ? std::string(" (missing)") : ", got " + DescribeJson(*it)));
                return false;
            }
            return true;
        }
    }

    InputScript::InputScript(std::vector<Event> events, std::string source)
        : _events(std::move(events)), _source(std::move(source))
    {
        // Feed stops at the first event that lies in the future, so the list must be in time
        // order. The sort is stable so that a down and an up both at 1.0 s stay in the order
        // given.
        std::stable_sort(_events.begin(), _events.end(), [](const Event& a, const Event& b) { return a.Time < b.Time; });
    }

    InputScript InputScript::Load(const std::string& path)
    {
        std::error_code ec;
        // Checked separately because on some platforms opening a folder as a stream succeeds and
        // only reading fails. The error code overload keeps a failed query from throwing.
        if (std::filesystem::is_directory(path, ec))
        {
            Log::Error("InputScript " + path + ": cannot read it: it is a folder, not a file");
            return InputScript({}, path);
        }
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        // Streaming an empty file sets the fail bit on `text` as no characters were inserted, so a
        // failed copy counts as an error only if the size isn't 0. An empty file goes on to
        // ParseJson; if the size query itself fails, it returns a huge value and the error is
        // reported.
        if (!file || (!(text << file.rdbuf()) && std::filesystem::file_size(path, ec) != 0))
        {
            Log::Error("InputScript " + path + ": cannot open the file");
            return InputScript({}, path);
        }
        const JsonParseResult parsed = ParseJson(text.str());
        if (!parsed.Ok())
        {
            Log::Error("InputScript " + path + ": not valid JSON: " + parsed.Error);
            return InputScript({}, path);
        }
        return Parse(parsed.Value, path);
    }

    InputScript InputScript::Parse(const nlohmann::json& json, const std::string& source)
    {
        if (!json.is_array())
        {
            Log::Error("InputScript " + source + ": expected an array of {\"t\", \"type\", \"x\", \"y\"} entries");
            return InputScript({}, source);
        }
        std::vector<Event> events;
        events.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
        {
            const nlohmann::json& item = json[i];
            // Prefix for this entry's messages; the third entry of tap.json with a bad x is
            // reported as "InputScript tap.json[2].x".
            const std::string where = "InputScript " + source + "[" + std::to_string(i) + "]";
            if (!item.is_object())
            {
                Log::Error(where + ": expected an object, got " + DescribeJson(item));
                continue;
            }
            Event e;
            double x = 0.0;
            double y = 0.0;
            // The chain stops at the first bad field, so an entry with several mistakes logs one
            // error, and the entries after it are still read.
            if (!ReadNumber(item, "t", where, e.Time) || !ReadType(item, where, e.Type) ||
                !ReadNumber(item, "x", where, x) || !ReadNumber(item, "y", where, y))
                continue;
            // Both ends are accepted: 0 is a valid time, and so is MaxTime itself.
            if (e.Time < 0.0 || e.Time > MaxTime)
            {
                Log::Error(where + ".t: expected a time from 0 to " + std::to_string(static_cast<long>(MaxTime)) +
                           " seconds, got " + DescribeJson(item["t"]));
                continue;
            }
            // Tested while x and y are still doubles, before they are narrowed to float below.
            if (std::abs(x) > MaxPixels || std::abs(y) > MaxPixels)
            {
                Log::Error(where + ": expected x and y within " + std::to_string(static_cast<long>(MaxPixels)) +
                           " pixels of the origin, got " + DescribeJson(item["x"]) + ", " + DescribeJson(item["y"]));
                continue;
            }
            e.Position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            events.push_back(e);
        }
        // Events are still in file order here; the constructor sorts them.
        return InputScript(std::move(events), source);
    }

    // Moves _next forward past each event it reports, so an event is fed once however often this
    // is called, and passing an earlier time doesn't repeat any until Rewind. After a long frame,
    // all events that fell due are reported together and latched by the next BeginFrame.
    void InputScript::Feed(double time, Input& input, const Screen& screen)
    {
        // Each axis is scaled on its own, so a script fits any aspect ratio. On a 540 x 1920
        // screen the factors are 0.5 and 1, and the authored point (200, 400) lands at (100, 400).
        const glm::vec2 scale(static_cast<float>(screen.Width) / Screen::ReferenceWidth,
                              static_cast<float>(screen.Height) / Screen::ReferenceHeight);
        // The time bound is inclusive: with events at 0.9, 1.0 and 1.1, a call with 1.0 feeds the
        // first two and leaves _next at the third.
        for (; _next < _events.size() && _events[_next].Time <= time; ++_next)
        {
            const Event& e = _events[_next];
            const glm::vec2 position = e.Position * scale;
            switch (e.Type)
            {
            case EventType::Down: input.Press(position); break;
            case EventType::Move: input.Move(position); break;
            case EventType::Up: input.Release(position); break;
            }
        }
    }

    // Both globals are looked up on each call, so an input put in place with Input::SetCurrent
    // receives the events from the next call on.
    void InputScript::Feed(double time) { Feed(time, Input::Current(), Screen::Current()); }
}
