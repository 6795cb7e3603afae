// Reading and feeding scripted pointer input.
#include "engine/ui/InputScript.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"

namespace Engine
{
    namespace
    {
        bool ReadNumber(const nlohmann::json& item, const char* field, const std::string& where, double& out)
        {
            const auto it = item.find(field);
            if (it == item.end() || !it->is_number())
            {
                Log::Error(where + "." + field + ": expected a number" +
                           (it == item.end() ? std::string(" (missing)") : ", got " + it->dump()));
                return false;
            }
            out = it->get<double>();
            return true;
        }

        bool ReadType(const nlohmann::json& item, const std::string& where, InputScript::EventType& out)
        {
            const auto it = item.find("type");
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
                           (it == item.end() ? std::string(" (missing)") : ", got " + it->dump()));
                return false;
            }
            return true;
        }
    }

    InputScript::InputScript(std::vector<Event> events, std::string source)
        : _events(std::move(events)), _source(std::move(source))
    {
        std::stable_sort(_events.begin(), _events.end(), [](const Event& a, const Event& b) { return a.Time < b.Time; });
    }

    InputScript InputScript::Load(const std::string& path)
    {
        std::ifstream file(path);
        if (!file)
        {
            Log::Error("InputScript " + path + ": cannot open the file");
            return InputScript({}, path);
        }
        const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        if (json.is_discarded())
        {
            Log::Error("InputScript " + path + ": not valid JSON");
            return InputScript({}, path);
        }
        return Parse(json, path);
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
            const std::string where = "InputScript " + source + "[" + std::to_string(i) + "]";
            if (!item.is_object())
            {
                Log::Error(where + ": expected an object, got " + item.dump());
                continue;
            }
            Event e;
            double x = 0.0;
            double y = 0.0;
            if (!ReadNumber(item, "t", where, e.Time) || !ReadType(item, where, e.Type) ||
                !ReadNumber(item, "x", where, x) || !ReadNumber(item, "y", where, y))
                continue;
            if (e.Time < 0.0)
            {
                Log::Error(where + ".t: expected a time of 0 or more, got " + item["t"].dump());
                continue;
            }
            e.Position = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            events.push_back(e);
        }
        return InputScript(std::move(events), source);
    }

    void InputScript::Feed(double time, Input& input, const Screen& screen)
    {
        const glm::vec2 scale(static_cast<float>(screen.Width) / Screen::ReferenceWidth,
                              static_cast<float>(screen.Height) / Screen::ReferenceHeight);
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

    void InputScript::Feed(double time) { Feed(time, Input::Current(), Screen::Current()); }
}
