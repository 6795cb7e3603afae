// Button clicks.
#include "engine/ui/Button.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine
{
    // Turns pointer events into clicks. A press records whether the button was interactable at
    // that moment, and the click checks again, so a button disabled in between runs nothing.
    bool Button::IsInteractable() const
    {
        return Interactable && IsActiveAndEnabled() && GroupStateOf(Owner()).Interactable;
    }

    void Button::Click()
    {
        if (IsInteractable())
            OnClick.Invoke();
    }

    void Button::OnPointerDown(const PointerEventData&) { _pressed = IsInteractable(); }

    void Button::OnPointerClick(const PointerEventData&) { Click(); }

    // Drops a press still held, so it does not carry over into the next enable.
    void Button::OnDisable() { _pressed = false; }

    void Button::Fields(FieldVisitor& v)
    {
        v.Field("Interactable", Interactable);
        v.Field("OnClick", OnClick.Entries());
    }
}
