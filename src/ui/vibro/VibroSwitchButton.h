// The on-screen haptics toggle over the stored vibration switch.
#pragma once

#include "ui/buttons/SettingSwitchButton.h"
#include "utils/vibro/VibroSettings.h"

namespace Modules::VibroService
{
    // Gives the generic settings button its vibration-specific parts: the state is read from the
    // static flag, and a flip sets the opposite value and saves it in the same call, so no
    // separate save step is needed.
    class VibroSwitchButton final : public Vardok::UI::SceneComponents::SettingSwitchButton<VibroSettings>
    {
    public:
        [[nodiscard]] const char* TypeName() const override { return "VibroSwitchButton"; }

    protected:
        [[nodiscard]] bool IsOn() const override { return VibroSettings::VibroEnabled; }
        void Flip(VibroSettings& settings) override
        {
            settings.SetVibro(!VibroSettings::VibroEnabled);
            settings.Save();
        }
    };
}
