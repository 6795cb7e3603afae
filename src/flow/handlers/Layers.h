// The screen layers of the game.
#pragma once

#include <cstdint>

namespace Modules::Vardok::UI
{
    enum class Layers : std::int32_t
    {
        MainLayer = 0,  // the four main screens
    };
}
