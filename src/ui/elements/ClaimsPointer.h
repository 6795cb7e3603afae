// Keeps presses on its element (a menu's backdrop, a toggle on a panel) from the screen-wide
// taps and the joystick.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandler.h"

namespace UICoreECS
{
    class ClaimsPointer final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        void OnPointerDown(const Engine::PointerEventData&) override { Engine::Input::Current().Claim(); }
        [[nodiscard]] const char* TypeName() const override { return "ClaimsPointer"; }
    };
}
