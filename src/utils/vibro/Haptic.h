// Plays a haptic pulse unless the player switched haptics off.
#pragma once

#include "engine/core/Haptics.h"
#include "utils/vibro/VibroSettings.h"

namespace Modules::VibroService
{
    inline void PlayHaptic(Engine::HapticKind kind)
    {
        if (VibroSettings::VibroEnabled)
            Engine::IHaptics::Current().Play(kind);
    }
}
