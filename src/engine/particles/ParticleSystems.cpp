// The registry that steps particle systems and decals, and their type registration.
#include "engine/particles/ParticleSystems.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/particles/GroundDecal.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Steps the registered particle systems and decals, and owns the membership lists that
        // mirror each component's `_registry` pointer. Components join whatever Current returns:
        // the registry given to SetCurrent, or a process-wide default when none is set. The lists
        // hold plain pointers, so whichever side dies first unhooks the other. Step simulates the
        // systems, then advances the decals, and only then destroys finished objects.
        ParticleSystems* current = nullptr;

        ParticleSystems& ProcessDefault()
        {
            // Constructed on the first call, so it does not depend on the initialization order of
            // other globals.
            static ParticleSystems registry;
            return registry;
        }

        template <typename T>
        void Erase(std::vector<T*>& list, T* item)
        {
            if (auto it = std::find(list.begin(), list.end(), item); it != list.end())
                list.erase(it);
        }
    }

    ParticleSystems::~ParticleSystems()
    {
        if (current == this)
            current = nullptr;
        // Components may outlive the registry; with a null pointer their later Leave does nothing
        // instead of calling into a destroyed object.
        for (ParticleSystem* system : _systems)
            system->_registry = nullptr;
        for (GroundDecal* decal : _decals)
            decal->_registry = nullptr;
    }

    ParticleSystems& ParticleSystems::Current() { return current ? *current : ProcessDefault(); }

    void ParticleSystems::SetCurrent(ParticleSystems* registry) { current = registry; }

    void ParticleSystems::Step(float dt)
    {
        if (!(dt > 0.0f) || !std::isfinite(dt))
            return;
        // Simulation runs no callbacks, so nothing joins or leaves during the walks.
        for (ParticleSystem* system : _systems)
        {
            // A disabled system is frozen, not ended: its particles keep their age and it is not
            // considered finished until it is active again.
            if (!system->IsPlaying() || !system->IsActiveAndEnabled())
                continue;
            system->Simulate(dt);
            if (system->DestroyWhenDone && !system->IsPlaying())
                _finished.push_back(system->Owner().Self());
        }
        for (GroundDecal* decal : _decals)
            decal->Advance(dt);
        // Destroying leaves the registry, so it waits until the walks are over.
        for (const Ptr<GameObject>& object : _finished)
            Destroy(object);
        _finished.clear();
    }

    std::size_t ParticleSystems::ParticleCount() const
    {
        std::size_t count = 0;
        for (const ParticleSystem* system : _systems)
            count += system->Particles().size();
        return count;
    }

    void ParticleSystems::Add(ParticleSystem& system)
    {
        // Leaving the old registry first keeps a component in one list at a time; adding it again
        // to the same registry moves it to the end instead of listing it twice.
        if (system._registry)
            system._registry->Remove(system);
        system._registry = this;
        _systems.push_back(&system);
    }

    void ParticleSystems::Remove(ParticleSystem& system)
    {
        // A call on a registry the component does not belong to changes nothing, so its real
        // membership stays intact.
        if (system._registry != this)
            return;
        system._registry = nullptr;
        Erase(_systems, &system);
    }

    void ParticleSystems::Add(GroundDecal& decal)
    {
        if (decal._registry)
            decal._registry->Remove(decal);
        decal._registry = this;
        _decals.push_back(&decal);
    }

    void ParticleSystems::Remove(GroundDecal& decal)
    {
        if (decal._registry != this)
            return;
        decal._registry = nullptr;
        Erase(_decals, &decal);
    }

    void RegisterParticleTypes(TypeRegistry& types)
    {
        types.RegisterComponent<ParticleSystem>("ParticleSystem");
        types.RegisterComponent<GroundDecal>("GroundDecal");
    }
}
