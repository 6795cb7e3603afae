// Hands the scene's impulse source to the shared camera shake when created.
// Authored field: "_impulseSource".
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/scene/Component.h"
#include "utils/cameras/CameraShake.h"

namespace Modules::Utils
{
    class InitCameraShake final : public Engine::Component
    {
    public:
        Engine::Ptr<Engine::ImpulseSource> _impulseSource;

        // The last one created wins.
        void Created() override { CameraShake::ImpulseSource = _impulseSource; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_impulseSource", _impulseSource); }
        [[nodiscard]] const char* TypeName() const override { return "InitCameraShake"; }
    };
}
