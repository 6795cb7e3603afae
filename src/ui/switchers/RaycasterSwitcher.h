// Shows by letting the pointer hit a canvas and hides by stopping it, at once.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/switchers/AScreenSwitcher.h"

namespace UICoreECS
{
    // Turns a canvas's pointer input on or off as one link of a switcher chain. Show and Hide set
    // the raycaster and then hand the same index on within the same call, so this link adds no
    // wait. A missing raycaster skips only the toggle; the chain still goes on.
    class RaycasterSwitcher final : public AScreenSwitcher
    {
    public:
        Engine::Ptr<Engine::GraphicRaycaster> _raycaster;

        void Show(int current) override
        {
            if (Engine::GraphicRaycaster* raycaster = _raycaster.Get())
                raycaster->SetEnabled(true);
            ShowNext(current);
        }
        void Hide(int current) override
        {
            if (Engine::GraphicRaycaster* raycaster = _raycaster.Get())
                raycaster->SetEnabled(false);
            HideNext(current);
        }

        void Fields(Engine::FieldVisitor& v) { v.Field("_raycaster", _raycaster); }
        [[nodiscard]] const char* TypeName() const override { return "RaycasterSwitcher"; }
    };
}
