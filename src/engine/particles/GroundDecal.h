// A flat coloured disc lying on the ground under its object (a puddle, a scorch mark).
// With "showOnPlay" it stays hidden until a ParticleSystem on the same object is played,
// then fades in; the renderer draws it at WorldCenter with WorldRadius and CurrentColor.
//
// Authored fields (JSON keys): "color", "radius", "height" (above the object's origin),
// "softness" (0..1: the outer fraction of the radius that fades to clear), "fadeIn"
// (seconds), "showOnPlay".
#pragma once

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class ParticleSystems;

    class GroundDecal final : public Component
    {
    public:
        Color Tint = Colors::White;
        float Radius = 0.5f;
        float Height = 0.02f;
        float Softness = 0.3f;
        float FadeIn = 0.0f;
        bool ShowOnPlay = false;

        ~GroundDecal() override;

        // Shown: enabled, on an active object, and (with ShowOnPlay) its particles played.
        [[nodiscard]] bool IsShown() const;
        // The tint with the fade-in applied to its alpha.
        [[nodiscard]] Color CurrentColor() const;
        // Radius times the object's world x scale (a shrinking object shrinks its decal).
        [[nodiscard]] float WorldRadius() const;
        [[nodiscard]] glm::vec3 WorldCenter() const;
        // Seconds shown so far (advanced by ParticleSystems::Step).
        [[nodiscard]] float ShownTime() const { return _shownTime; }

        void Advance(float dt);

        void Created() override;
        void Destroyed() override;
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "GroundDecal"; }

    private:
        friend class ParticleSystems;
        [[nodiscard]] bool Triggered() const;
        void Leave();

        ParticleSystems* _registry = nullptr;
        float _shownTime = 0.0f;
    };
}
