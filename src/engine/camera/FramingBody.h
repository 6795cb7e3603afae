// A body that keeps the follow target framed: the camera looks down at a fixed pitch and
// yaw and stands CameraDistance behind the tracked point (the target plus an offset), so
// the tracked point sits at the centre of the picture at that distance.
#pragma once

#include "engine/camera/CameraBody.h"
#include "engine/tween/Accessor.h"

namespace Engine
{
    class FieldVisitor;

    class FramingBody final : public CameraBody
    {
    public:
        // World units from the tracked point to the camera. A plain field, so that a float
        // tween can drive it (CameraDistanceAccessor).
        float CameraDistance = 10.0f;
        // Added to the follow target's world position.
        glm::vec3 TrackedOffset{0.0f};
        // Degrees; a positive pitch looks down.
        float Pitch = 45.0f;
        float Yaw = 0.0f;
        // Seconds to close all but 1 % of a gap to the wanted position; 0 follows rigidly.
        float Damping = 0.0f;

        [[nodiscard]] FloatAccessor CameraDistanceAccessor();

        // Without a live follow target the pose is left as it is.
        void Place(const VirtualCamera& camera, CameraPose& pose, float deltaTime, bool snap) override;

        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "FramingBody"; }
    };
}
