// One drawable element of a canvas as a single top-down walk finds it: what the renderer
// draws and what the pointer is tested against, without walking parents again.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UIRect.h"

namespace Engine
{
    class Graphic;

    struct CanvasItem
    {
        Graphic* Element = nullptr;
        glm::mat4 LocalToCanvas{1.0f};  // element local units to canvas space (origin bottom-left)
        UIRect Rect;                    // the element's rectangle in its local units
        float GroupAlpha = 1.0f;        // canvas groups' alpha above it (the tint's alpha not included)
        bool BlocksRaycasts = true;     // no canvas group above it lets the pointer through
    };
}
