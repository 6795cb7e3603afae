// The framing body: pitch-and-yaw view of the tracked point at the camera distance.
#include "engine/camera/FramingBody.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // ln(100): after `damping` seconds only 1 % of the gap is left.
        constexpr float NegligibleResidualLog = 4.605170186f;
    }

    // Both lambdas capture this, so the accessor reads and writes the live field and must not be
    // used after this body is destroyed.
    FloatAccessor FramingBody::CameraDistanceAccessor()
    {
        return {[this] { return CameraDistance; }, [this](float distance) { CameraDistance = distance; }};
    }

    void FramingBody::Place(const VirtualCamera& camera, CameraPose& pose, float deltaTime, bool snap)
    {
        const GameObject* target = camera.Follow.Get();
        if (!target)
            return;
        pose.Rotation = EulerToQuat({Pitch, Yaw, 0.0f});
        const glm::vec3 tracked = target->GetTransform().Position() + TrackedOffset;
        // The rotated +Z axis is the view direction, so stepping back along it centres the tracked
        // point: with zero angles, distance 10 and a point at the origin, the camera goes to (0,
        // 0, -10).
        const glm::vec3 wanted = tracked - (pose.Rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * CameraDistance;
        // Returning here for zero damping also keeps Damping from being a zero divisor below.
        if (snap || Damping <= 0.0f)
        {
            pose.Position = wanted;
            return;
        }
        // Exponential closing: a step of the whole Damping time closes 99 % of the gap, half of it
        // 90 %.
        const float closed = 1.0f - std::exp(-NegligibleResidualLog * std::max(deltaTime, 0.0f) / Damping);
        pose.Position += (wanted - pose.Position) * closed;
    }

    void FramingBody::Fields(FieldVisitor& v)
    {
        v.Field("cameraDistance", CameraDistance);
        v.Field("trackedOffset", TrackedOffset);
        v.Field("pitch", Pitch);
        v.Field("yaw", Yaw);
        v.Field("damping", Damping);
    }
}
