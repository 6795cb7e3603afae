// Formatting of loading messages.
#include "engine/assets/LoadReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine
{
    std::string LoadReport::Where(const std::string& pointer) const
    {
        return pointer.empty() ? _file : _file + ": " + pointer;
    }

    void LoadReport::Error(const std::string& pointer, const std::string& message) const
    {
        if (!_silent)
            Log::Error(Where(pointer) + ": " + message);
    }

    void LoadReport::Warning(const std::string& pointer, const std::string& message) const
    {
        if (!_silent)
            Log::Warning(Where(pointer) + ": " + message);
    }

    std::string DescribeJson(const nlohmann::json& value)
    {
        constexpr std::size_t MaxLength = 40;
        std::string text = value.dump();
        if (text.size() > MaxLength)
            text = text.substr(0, MaxLength - 3) + "...";
        return text;
    }
}
