// What a pointer event tells its handlers: where the pointer is and what it hit.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    struct PointerEventData
    {
        glm::vec2 Position{0.0f};       // screen pixels, origin bottom-left
        glm::vec2 PressPosition{0.0f};  // where the press of this gesture happened
        Ptr<GameObject> Hit;            // the object the raycast found under the pointer
        Ptr<GameObject> PressTarget;    // the object that received the press (set for clicks)
        bool OverUI = false;            // Hit is a UI element (false: found by the scene ray)
    };
}
