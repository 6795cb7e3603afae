// Raised when a container chain has no binding for a required type.
#pragma once

#include <stdexcept>
#include <string>

namespace Modules::Root::ContainerComponentModel
{
    class InjectorException final : public std::runtime_error
    {
    public:
        explicit InjectorException(const std::string& message) : std::runtime_error(message) {}
    };
}
