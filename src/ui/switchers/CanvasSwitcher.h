// Shows by enabling a canvas and its pointer raycaster and hides by disabling both, at once.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/switchers/AScreenSwitcher.h"

namespace UICoreECS
{
    // Switches drawing and pointer input together while leaving the object's active state alone.
    // Show and Hide both go through Switch and then pass on at once, so no lock is taken.
    class CanvasSwitcher final : public AScreenSwitcher
    {
    public:
        Engine::Ptr<Engine::Canvas> _canvas;
        Engine::Ptr<Engine::GraphicRaycaster> _raycaster;

        void Show(int current) override
        {
            Switch(true);
            ShowNext(current);
        }
        void Hide(int current) override
        {
            Switch(false);
            HideNext(current);
        }

        [[nodiscard]] Engine::Canvas* Canvas() const { return _canvas.Get(); }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_canvas", _canvas);
            v.Field("_raycaster", _raycaster);
        }
        [[nodiscard]] const char* TypeName() const override { return "CanvasSwitcher"; }

    private:
        // Keeps canvas and raycaster in the same state, so that a hidden canvas does not go on
        // catching pointers. Each reference is checked by itself, so a screen with only one of
        // them still has that one switched.
        void Switch(bool enabled)
        {
            if (Engine::Canvas* canvas = _canvas.Get())
                canvas->SetEnabled(enabled);
            if (Engine::GraphicRaycaster* raycaster = _raycaster.Get())
                raycaster->SetEnabled(enabled);
        }
    };
}
