// Virtual cameras: the enabled list behind Highest, and one frame of placing and aiming.
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/CameraBody.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // In the order of enabling, so that the last among equal priorities is the newest.
        std::vector<VirtualCamera*>& Registered()
        {
            static std::vector<VirtualCamera*> cameras;
            return cameras;
        }

        void Unregister(VirtualCamera* camera)
        {
            // Erasing a camera that is not listed does nothing, so disabling and then destroying
            // one is harmless.
            std::erase(Registered(), camera);
        }

        // Below this distance the look-at direction is undefined and the rotation is kept.
        constexpr float MinLookDistance = 1e-5f;
    }

    VirtualCamera::~VirtualCamera()
    {
        // The list holds raw pointers, so a camera must leave it before its memory goes, even if
        // OnDisable did not run.
        Unregister(this);
    }

    void VirtualCamera::OnEnable()
    {
        // Removing first keeps a single entry per camera and moves a re-enabled one to the end,
        // where it wins ties in Highest.
        Unregister(this);
        Registered().push_back(this);
    }

    void VirtualCamera::OnDisable()
    {
        Unregister(this);
    }

    void VirtualCamera::Fields(FieldVisitor& v)
    {
        v.Field("priority", Priority);
        v.Field("follow", Follow);
        v.Field("lookAt", LookAt);
        v.Field("fieldOfView", FieldOfView);
    }

    CameraBody* VirtualCamera::Body() const
    {
        return Owner().GetComponent<CameraBody>();
    }

    void VirtualCamera::UpdateCamera(float deltaTime, bool snap)
    {
        // Starts from the pose that the last update wrote to the transform, which is what lets the
        // body's damping carry on from frame to frame.
        CameraPose pose = State();
        const bool retargeted = !(Follow == _lastFollow);
        // Remembered even when no enabled body runs, so a target change made meanwhile does not
        // cause a snap later.
        _lastFollow = Follow;
        if (CameraBody* body = Body(); body && body->Enabled())
            body->Place(*this, pose, deltaTime, snap || retargeted);
        if (const GameObject* target = LookAt.Get())
        {
            // Measured from the position the body has just set, so this step must come after
            // Place; aiming first would face the target from the old position. The result replaces
            // the body's rotation.
            const glm::vec3 direction = target->GetTransform().Position() - pose.Position;
            if (glm::length(direction) > MinLookDistance)
                pose.Rotation = LookRotation(direction);
        }
        GetTransform().SetPosition(pose.Position);
        GetTransform().SetRotation(pose.Rotation);
    }

    CameraPose VirtualCamera::State() const
    {
        return {GetTransform().Position(), GetTransform().Rotation(), FieldOfView};
    }

    VirtualCamera* VirtualCamera::Highest()
    {
        VirtualCamera* best = nullptr;
        // The >= lets a later entry replace an equal one: priorities 10, 20, 20 in enabling order
        // select the third.
        for (VirtualCamera* camera : Registered())
            if (camera->IsActiveAndEnabled() && (!best || camera->Priority >= best->Priority))
                best = camera;
        return best;
    }

    std::vector<VirtualCamera*> VirtualCamera::AllCameras()
    {
        // A separate list, so callers can enable or disable cameras while walking it without
        // disturbing the registration list.
        std::vector<VirtualCamera*> out;
        for (VirtualCamera* camera : Registered())
            if (camera->IsActiveAndEnabled())
                out.push_back(camera);
        return out;
    }
}
