// The shared camera shake: one impulse source and the strength of the next shake, set by
// InitCameraShake and by the player's level; ShakeCurrentCamera is the entry point for
// authored content. Authored field: "_animator" (optional): the animator whose
// "ShakeCurrentCamera" animation events shake the camera.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/scene/Component.h"

namespace Modules::Utils
{
    class CameraShake final : public Engine::Component
    {
    public:
        static constexpr const char* ShakeEvent = "ShakeCurrentCamera";
        static constexpr float SustainTime = 0.05f;

        // Shared by the whole application; the last InitCameraShake created wins.
        static inline Engine::Ptr<Engine::ImpulseSource> ImpulseSource;
        // 0 silences every shake.
        static inline float ImpulseAmplitude = 0.0f;

        Engine::Ptr<Engine::Animator> _animator;

        // One impulse of gain ImpulseAmplitude, sustained 0.05 s; nothing when the amplitude
        // is 0 or there is no source.
        static void ShakeCurrentCamera();

        void Created() override;
        void Fields(Engine::FieldVisitor& v) { v.Field("_animator", _animator); }
        [[nodiscard]] const char* TypeName() const override { return "CameraShake"; }
    };
}
