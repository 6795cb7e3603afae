// Delays the rest of the chain: real seconds by default, so a paused game still shows menus.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "ui/switchers/TimedScreenSwitcher.h"

namespace UICoreECS
{
    class SleepSwithcer final : public TimedScreenSwitcher
    {
    public:
        float _sleepTime = 0.5f;
        bool _unscaledTime = true;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_sleepTime", _sleepTime);
            v.Field("_unscaledTime", _unscaledTime);
        }
        [[nodiscard]] const char* TypeName() const override { return "SleepSwithcer"; }

    protected:
        // SleepRoutine.
        Engine::Routine Step(bool show) override;
    };
}
