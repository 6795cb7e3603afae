// A getter and setter pair through which value tweens read and write anything: an alpha,
// a material colour, a camera distance, a slider value.
#pragma once

#include <functional>

namespace Engine
{
    template <typename T>
    struct Accessor
    {
        std::function<T()> Get;
        std::function<void(T)> Set;
    };

    using FloatAccessor = Accessor<float>;
}
