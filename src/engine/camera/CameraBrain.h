// The camera brain, on the main Camera's object: each step it takes the live virtual
// camera (VirtualCamera::Highest), places it, and writes its pose to this object's
// transform and its lens to the Camera here, shaken by the impulses in flight. Switching
// live cameras cuts (no blend). The runtime calls StepAll late in the frame, after
// navigation agents have moved.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class FieldVisitor;

    class CameraBrain final : public Component
    {
    public:
        ~CameraBrain() override;

        // Damping runs on real time (the unscaled delta) instead of game time.
        bool IgnoreTimeScale = false;

        // The virtual camera made live by the last step, or nullptr.
        [[nodiscard]] VirtualCamera* ActiveCamera() const { return _live.Get(); }

        // One step of this brain; nothing while it is disabled or its object inactive. With no
        // live virtual camera the main camera stays where it is.
        void Step(float scaledDelta, float unscaledDelta);
        // Ages the current impulses by the scaled delta, then steps every enabled brain.
        static void StepAll(float scaledDelta, float unscaledDelta);

        void OnEnable() override;
        void OnDisable() override;
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "CameraBrain"; }

    private:
        Ptr<VirtualCamera> _live;
    };
}
