// Process-wide dense ids for component types, and the traits the world reads off them.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Ecs
{
    using TypeId = std::uint32_t;

    namespace Detail
    {
        inline std::atomic<TypeId>& NextTypeId()
        {
            static std::atomic<TypeId> next{0};
            return next;
        }
    }

    // Dense id of a component type, assigned on first use.
    template <typename T>
    TypeId ComponentTypeId()
    {
        static const TypeId id = Detail::NextTypeId()++;
        return id;
    }

    // A type without fields: the world only records its presence.
    template <typename T>
    inline constexpr bool IsTag = std::is_empty_v<T>;

    // A component that declares `void AutoReset()`: called whenever the component is removed,
    // and the value is left in that state for the next entity that gets one.
    template <typename T>
    concept AutoResetComponent = requires(T& value) {
        { value.AutoReset() } -> std::same_as<void>;
    };
}
