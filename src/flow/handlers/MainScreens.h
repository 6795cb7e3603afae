// The screen IDs of the main layer; the screen catalogue must give the four main screens these.
#pragma once

#include <cstdint>

namespace Modules::Vardok::UI
{
    enum class MainScreens : std::int32_t
    {
        TTS = 0,  // tap to start
        GamePlay = 1,
        RoundCompleted = 2,
        RoundFailed = 3,
    };
}
