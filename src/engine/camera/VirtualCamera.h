// A virtual camera of the camera rig: a candidate pose for the main camera. The brain
// makes the enabled one of highest Priority live (the most recently enabled among equals),
// places it with its body stage, turns it towards its LookAt target, and copies its pose
// and lens to the main camera.
#pragma once

#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class CameraBody;
    class FieldVisitor;
    class GameObject;

    class VirtualCamera final : public Component
    {
    public:
        ~VirtualCamera() override;

        int Priority = 10;
        // What the body stage follows; empty for a camera that stays put.
        Ptr<GameObject> Follow;
        // What the camera turns to face; empty to keep the body's (or its own) rotation.
        Ptr<GameObject> LookAt;
        float FieldOfView = 60.0f; // vertical, degrees

        // The body-stage component on this object (FramingBody or another kind), or nullptr.
        [[nodiscard]] CameraBody* Body() const;

        // One frame of placing: the body moves the pose, the look-at target turns it, and the
        // result is written to this object's transform. `snap` skips damping; a change of
        // follow target also snaps. The brain calls this for the live camera.
        void UpdateCamera(float deltaTime, bool snap);
        // The pose of this object's transform with this camera's lens.
        [[nodiscard]] CameraPose State() const;

        // The camera the brain makes live: highest priority among those enabled on active
        // objects, the most recently enabled winning a tie; nullptr when there is none.
        [[nodiscard]] static VirtualCamera* Highest();
        // Enabled virtual cameras on active objects, in the order they were enabled.
        [[nodiscard]] static std::vector<VirtualCamera*> AllCameras();

        void OnEnable() override;
        void OnDisable() override;
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "VirtualCamera"; }

    private:
        Ptr<GameObject> _lastFollow;
    };
}
