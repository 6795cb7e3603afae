// The error hook and readable type names.
#include "ecs/Errors.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define VARDOK_ECS_DEMANGLE 1
#endif

namespace Ecs
{
    namespace
    {
        void ToStderr(const std::string& message)
        {
            std::fprintf(stderr, "%s\n", message.c_str());
        }

        // The one handler SetErrorHandler and ReportError share, built on first use, so a report
        // made during static initialisation finds it ready.
        ErrorHandler& Handler()
        {
            static ErrorHandler handler = ToStderr;
            return handler;
        }
    }

    ErrorHandler SetErrorHandler(ErrorHandler handler)
    {
        // An empty handler becomes ToStderr here, so ReportError can call the stored one without a
        // test.
        ErrorHandler previous = std::exchange(Handler(), handler ? std::move(handler) : ErrorHandler(ToStderr));
        return previous;
    }

    void ReportError(const std::string& message)
    {
        Handler()(message);
    }

    std::string Detail::DemangledName(const char* mangled)
    {
#ifdef VARDOK_ECS_DEMANGLE
        int status = 0;
        // The demangler returns a malloc'd buffer, so it is released with free; on failure the
        // mangled name is returned instead.
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        if (status == 0 && name)
            return name.get();
#endif
        return mangled;
    }
}
