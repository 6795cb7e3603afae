// Where a virtual camera stands and looks, and its lens: what the brain copies to the
// main camera.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    struct CameraPose
    {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float FieldOfView = 60.0f; // vertical, degrees
    };
}
