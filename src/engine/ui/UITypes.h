// Registers the UI toolkit's components with the asset type registry, so that screens can
// be authored as templates: RectTransform, Canvas, GraphicRaycaster, CanvasGroup, Image,
// Text, Slider and Button (each under its C++ name).
#pragma once

namespace Engine
{
    class TypeRegistry;

    void RegisterUITypes(TypeRegistry& types);
}
