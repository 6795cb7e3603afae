// Where the framework reports a misuse it has made harmless (a component read or written
// through a dead handle, and the like). The world reports each kind of misuse once; the
// default handler writes to stderr, and an application points it at its own log.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>

namespace Ecs
{
    using ErrorHandler = std::function<void(const std::string& message)>;

    // Installs `handler` (an empty one restores stderr) and returns the previous one.
    ErrorHandler SetErrorHandler(ErrorHandler handler);
    void ReportError(const std::string& message);

    namespace Detail
    {
        // A readable name of a component type for messages.
        std::string DemangledName(const char* mangled);
    }

    template <typename T>
    std::string TypeName()
    {
        return Detail::DemangledName(typeid(T).name());
    }
}
