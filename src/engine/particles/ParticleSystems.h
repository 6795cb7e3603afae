// The registry of particle systems and ground decals: components join the current one when
// they are created and leave when destroyed. The frame loop calls Step once a frame; the
// renderer walks Systems() and Decals(). One process-wide instance is current; tests make
// their own.
#pragma once

#include <vector>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class GameObject;
    class GroundDecal;
    class ParticleSystem;
    class TypeRegistry;

    class ParticleSystems
    {
    public:
        ParticleSystems() = default;
        // Members still registered are let go (they are stepped by nobody afterwards).
        ~ParticleSystems();
        ParticleSystems(const ParticleSystems&) = delete;
        ParticleSystems& operator=(const ParticleSystems&) = delete;

        [[nodiscard]] static ParticleSystems& Current();
        // @warning A null registry puts back the process default; a registry destroyed while
        // current does the same.
        static void SetCurrent(ParticleSystems* registry);

        // Simulates every playing system on an active object and advances the shown decals,
        // in the order they joined; then destroys the objects of finished DestroyWhenDone
        // systems. A non-positive or non-finite dt does nothing.
        void Step(float dt);

        [[nodiscard]] const std::vector<ParticleSystem*>& Systems() const { return _systems; }
        [[nodiscard]] const std::vector<GroundDecal*>& Decals() const { return _decals; }
        // Live particles over every registered system.
        [[nodiscard]] std::size_t ParticleCount() const;

        void Add(ParticleSystem& system);
        void Remove(ParticleSystem& system);
        void Add(GroundDecal& decal);
        void Remove(GroundDecal& decal);

    private:
        std::vector<ParticleSystem*> _systems;
        std::vector<GroundDecal*> _decals;
        std::vector<Ptr<GameObject>> _finished;  // reused by Step
    };

    // Registers "ParticleSystem" and "GroundDecal" with the asset types.
    void RegisterParticleTypes(TypeRegistry& types);
}
