// A clickable UI element: a click is a press and a release on the same button, and runs
// the OnClick callbacks while the button is interactable.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandler.h"

namespace Engine
{
    class FieldVisitor;

    class Button : public Component, public PointerHandler
    {
    public:
        // False: the button still takes the pointer (nothing below it is hit) but ignores clicks.
        bool Interactable = true;
        CallbackList OnClick;

        // Interactable, active and enabled, and not under a non-interactable canvas group.
        [[nodiscard]] bool IsInteractable() const;
        // Whether the pointer is pressed on this button now.
        [[nodiscard]] bool IsPressed() const { return _pressed; }

        // Runs OnClick as a click would (when interactable).
        void Click();

        void Fields(FieldVisitor& v);  // Interactable, OnClick (a callback entry list)
        void OnPointerDown(const PointerEventData& data) override;
        void OnPointerClick(const PointerEventData& data) override;
        void OnDisable() override;
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "Button";
        [[nodiscard]] const char* TypeName() const override { return Name; }

    private:
        friend class EventSystem;
        bool _pressed = false;
    };
}
