// Binding a prop's destroy effect to its entity.
#include "gameplay/effects/PlayParticleOnDestroy.h"

#include "gameplay/effects/DestroyParticle.h"

namespace Modules::Vardok::Houses::SceneComponents
{
    void PlayParticleOnDestroy::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        world.Get<Components::DestroyParticle>(entity).Particle = _particle;
    }
}
