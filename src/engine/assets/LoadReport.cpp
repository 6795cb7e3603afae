// Formatting of loading messages.
#include "engine/assets/LoadReport.h"

#include "engine/core/Log.h"

namespace Engine
{
    // Prefixes messages with file and JSON path and logs them unless the report is silent.
    std::string LoadReport::Where(const std::string& pointer) const
    {
        return pointer.empty() ? _file : _file + ": " + pointer;
    }

    void LoadReport::Error(const std::string& pointer, const std::string& message) const
    {
        // Only logging depends on the flag; Where gives the location for silent reports too.
        if (!_silent)
            Log::Error(Where(pointer) + ": " + message);
    }

    void LoadReport::Warning(const std::string& pointer, const std::string& message) const
    {
        if (!_silent)
            Log::Warning(Where(pointer) + ": " + message);
    }
}
