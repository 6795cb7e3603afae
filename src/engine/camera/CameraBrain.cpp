// The brain's step: live camera choice, placing, shake and lens, and the brain list.
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Keeps the list of enabled brains and drives them. OnEnable and OnDisable maintain the
        // list, StepAll walks it, and Step copies the highest virtual camera's pose to the brain's
        // own object. The list holds raw pointers, so the destructor removes the brain as well.
        std::vector<CameraBrain*>& Registered()
        {
            static std::vector<CameraBrain*> brains;
            return brains;
        }

        void Unregister(CameraBrain* brain)
        {
            std::erase(Registered(), brain);
        }
    }

    CameraBrain::~CameraBrain()
    {
        Unregister(this);
    }

    void CameraBrain::OnEnable()
    {
        // Removing first keeps a brain from being listed, and so stepped, twice.
        Unregister(this);
        Registered().push_back(this);
    }

    void CameraBrain::OnDisable()
    {
        Unregister(this);
    }

    void CameraBrain::Fields(FieldVisitor& v)
    {
        v.Field("ignoreTimeScale", IgnoreTimeScale);
    }

    void CameraBrain::Step(float scaledDelta, float unscaledDelta)
    {
        if (!IsActiveAndEnabled())
            return;
        VirtualCamera* live = VirtualCamera::Highest();
        const bool wentLive = live != _live.Get();
        // Stored even when null, so that a camera appearing later counts as newly live and is told
        // so.
        _live = PtrOf(live);
        if (!live)
            return;
        live->UpdateCamera(IgnoreTimeScale ? unscaledDelta : scaledDelta, wentLive);
        const CameraPose pose = live->State();
        // The shake is added only to the written position, not to the virtual camera's pose, so it
        // does not build up from frame to frame.
        GetTransform().SetPosition(pose.Position + CameraImpulses::Current().Displacement());
        GetTransform().SetRotation(pose.Rotation);
        if (Camera* camera = Owner().GetComponent<Camera>())
            camera->FieldOfView = pose.FieldOfView;
    }

    void CameraBrain::StepAll(float scaledDelta, float unscaledDelta)
    {
        // Done once here, not in Step, so that several brains do not age the impulses several
        // times over. At a scaled delta of 0 the shake holds still.
        CameraImpulses::Current().Step(scaledDelta);
        // Walking a copy keeps the loop valid if a step changes the list.
        std::vector<Ptr<CameraBrain>> walk;
        for (CameraBrain* brain : Registered())
            walk.push_back(PtrOf(brain));
        for (const Ptr<CameraBrain>& brain : walk)
            if (CameraBrain* b = brain.Get())
                b->Step(scaledDelta, unscaledDelta);
    }
}
