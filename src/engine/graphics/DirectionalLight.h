// A light from infinitely far away, shining along its object's forward (+z), plus the
// ambient light of the scene. The first enabled one lights the picture.
// Authored fields: "lightColor", "intensity", "ambientColor".
#pragma once

#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;

    class DirectionalLight final : public Component
    {
    public:
        ~DirectionalLight() override;

        Color LightColor = Colors::White;
        float Intensity = 1.0f;
        // Added to every lit surface whatever way it faces.
        Color AmbientColor{0.45f, 0.45f, 0.5f, 1.0f};

        // World direction the light travels in (unit length).
        [[nodiscard]] glm::vec3 Direction() const;

        // The first enabled light on an active object, or nullptr.
        [[nodiscard]] static DirectionalLight* Main();

        void Fields(FieldVisitor& v);
        void OnEnable() override;
        void OnDisable() override;
        [[nodiscard]] const char* TypeName() const override { return "DirectionalLight"; }
    };
}
