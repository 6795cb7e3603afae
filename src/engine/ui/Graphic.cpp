// Colour and hit testing shared by images and text.
#include "engine/ui/Graphic.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KnownType.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    // Finds the element's rectangle and canvas by a fresh lookup on each call, with no cached
    // pointer, and visits the shared fields for derived types such as Image.
    RectTransform* Graphic::Rect() const { return FindKnown<RectTransform>(Owner()); }

    Canvas* Graphic::OwnerCanvas() const { return NearestCanvas(Owner()); }

    void Graphic::GraphicFields(FieldVisitor& v)
    {
        v.Field("Tint", Tint);
        v.Field("RaycastTarget", RaycastTarget);
    }
}
