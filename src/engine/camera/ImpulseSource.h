// Emits camera shakes: each GenerateImpulse sends one impulse of this source's definition
// to the current CameraImpulses, felt by the main camera wherever the source is.
#pragma once

#include <glm/glm.hpp>

#include "engine/camera/ImpulseDefinition.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;

    class ImpulseSource final : public Component
    {
    public:
        ImpulseDefinition Definition;
        // Direction and size of an impulse of force 1 (a downward jolt by default).
        glm::vec3 DefaultVelocity{0.0f, -1.0f, 0.0f};

        void GenerateImpulse(float force = 1.0f) { GenerateImpulseWithVelocity(DefaultVelocity * force); }
        void GenerateImpulseWithVelocity(const glm::vec3& velocity);

        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "ImpulseSource"; }
    };
}
