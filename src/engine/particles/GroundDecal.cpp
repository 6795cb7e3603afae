// Ground decals: visibility, fade-in and world placement.
#include "engine/particles/GroundDecal.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    // Tracks how long a ground decal has been visible and derives its colour, size and position
    // from that time and the object's transform. Created joins the current registry, whose Step
    // calls Advance; Advance adds time only while IsShown holds. The destructor and Destroyed both
    // go through Leave, which does nothing once the registry pointer is null.
    GroundDecal::~GroundDecal() { Leave(); }

    void GroundDecal::Created()
    {
        if (!_registry)
            ParticleSystems::Current().Add(*this);
    }

    void GroundDecal::Destroyed() { Leave(); }

    void GroundDecal::Leave()
    {
        if (_registry)
            _registry->Remove(*this);
    }

    bool GroundDecal::Triggered() const
    {
        if (!ShowOnPlay)
            return true;
        const ParticleSystem* particles = Owner().GetComponent<ParticleSystem>();
        return particles && particles->HasPlayed();
    }

    bool GroundDecal::IsShown() const { return IsActiveAndEnabled() && Triggered(); }

    Color GroundDecal::CurrentColor() const
    {
        Color color = Tint;
        // With FadeIn 2 and 0.5 s shown, alpha is scaled by 0.25. Zero or less skips the division
        // and gives the full tint at once.
        if (FadeIn > 0.0f)
            color.a *= std::clamp(_shownTime / FadeIn, 0.0f, 1.0f);
        return color;
    }

    float GroundDecal::WorldRadius() const { return Radius * std::abs(GetTransform().LossyScale().x); }

    glm::vec3 GroundDecal::WorldCenter() const { return GetTransform().Position() + glm::vec3(0.0f, Height, 0.0f); }

    void GroundDecal::Advance(float dt)
    {
        // Hidden time does not count and hiding does not reset the clock, so a decal shown again
        // resumes its fade.
        if (IsShown())
            _shownTime += dt;
    }

    void GroundDecal::Fields(FieldVisitor& v)
    {
        v.Field("color", Tint);
        v.Field("radius", Radius);
        v.Field("height", Height);
        v.Field("softness", Softness);
        v.Field("fadeIn", FadeIn);
        v.Field("showOnPlay", ShowOnPlay);
        if (v.Reading())
            Softness = std::clamp(Softness, 0.0f, 1.0f);
    }
}
