// Plays a sound effect unless the player switched sound off.
#pragma once

#include <string_view>

#include "engine/core/Audio.h"
#include "utils/sound/SoundSettings.h"

namespace Modules::SoundService
{
    inline void PlaySound(std::string_view name)
    {
        if (SoundSettings::SoundEnabled && !name.empty())
            Engine::IAudio::Current().Play(name);
    }
}
