// Fades, blocks or disables a whole UI subtree at once.
#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class GameObject;

    class CanvasGroup : public Component
    {
    public:
        float Alpha = 1.0f;          // multiplies the alpha of every graphic below
        bool Interactable = true;    // false: buttons below take no clicks
        bool BlocksRaycasts = true;  // false: graphics below let the pointer through

        void Fields(FieldVisitor& v);  // Alpha, Interactable, BlocksRaycasts
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "CanvasGroup";
        [[nodiscard]] const char* TypeName() const override { return Name; }
    };

    // The combined effect of the enabled groups on an object and its parents.
    struct CanvasGroupState
    {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    [[nodiscard]] CanvasGroupState GroupStateOf(const GameObject& object);
}
