// The on-screen sound toggle over the stored sound switch.
#pragma once

#include "ui/buttons/SettingSwitchButton.h"
#include "utils/sound/SoundSettings.h"

namespace Modules::SoundService
{
    class SoundSwitchButton final : public Vardok::UI::SceneComponents::SettingSwitchButton<SoundSettings>
    {
    public:
        [[nodiscard]] const char* TypeName() const override { return "SoundSwitchButton"; }

    protected:
        [[nodiscard]] bool IsOn() const override { return SoundSettings::SoundEnabled; }
        // Setting the switch saves it.
        void Flip(SoundSettings& settings) override { settings.SetSound(!SoundSettings::SoundEnabled); }
    };
}
