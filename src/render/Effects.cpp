// Effect registry to draw-list quads.
#include "render/Effects.h"

#include "engine/graphics/DrawList.h"
#include "engine/particles/GroundDecal.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"

namespace Render
{
    namespace
    {
        // Particles read as small round puffs: most of the radius fades.
        constexpr float ParticleSoftness = 0.6f;
    }

    // Appends soft-disc quads to the draw list, those of the particle systems first and those of
    // the ground decals after them.
    void CollectEffects(const Engine::ParticleSystems& effects, const Engine::Camera& camera, Engine::DrawList& out)
    {
        for (const Engine::ParticleSystem* system : effects.Systems())
        {
            // An inactive or disabled system is left out whole, whatever particles it still holds.
            if (!system->IsActiveAndEnabled())
                continue;
            // A particle without size or opacity would show nothing, so it adds no quad.
            for (const Engine::Particle& p : system->Particles())
                if (p.Size > 0.0f && p.Tint.a > 0.0f)
                    out.AddBillboard(camera, p.Position, glm::vec2(p.Size), 0.0f, p.Tint, Engine::QuadShape::SoftDisc,
                                     ParticleSoftness);
        }
        for (const Engine::GroundDecal* decal : effects.Decals())
        {
            if (!decal->IsShown())
                continue;
            // The quad takes a full width, not a radius: a world radius of 1.5 gives a quad of 3
            // by 3.
            const float diameter = 2.0f * decal->WorldRadius();
            if (diameter > 0.0f)
                out.AddGroundDecal(decal->WorldCenter(), glm::vec2(diameter), 0.0f, decal->CurrentColor(),
                                   Engine::QuadShape::SoftDisc, decal->Softness);
        }
    }
}
