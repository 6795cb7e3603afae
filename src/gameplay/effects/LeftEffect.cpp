// Level ownership of detached effects.
#include "gameplay/effects/LeftEffect.h"

#include "levels/spawner/LevelEntityTag.h"
#include "utils/timers/WaitTimer.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Unit
{
    // Plays an effect detached from its object and ties its end to a new entity. PlayLeftEffect
    // drives the sequence, PlayLength supplies the time and LeaveWithLevel stores that time beside
    // the object's view.
    float PlayLength(const Engine::ParticleSystem& particle)
    {
        // With Duration 2 and Lifetime 0.5 a rated, non-looping effect gives 2.5 seconds; a
        // looping or rate-less one counts Lifetime alone, 0.5.
        const bool rated = particle.RateOverTime > 0.0f && !particle.Loop;
        return (rated ? particle.Duration : 0.0f) + particle.Lifetime;
    }

    void LeaveWithLevel(Ecs::World& world, Engine::GameObject& object, float lifetime)
    {
        const Ecs::Entity owner = world.NewEntity();
        world.Get<LevelSpawner::LevelEntityTag>(owner);
        world.Get<Utils::DestroyTag>(owner).DestroyTime = lifetime;
        ViewHub::ObjectView& view = world.Get<ViewHub::ObjectView>(owner);
        view.SceneObject = object.Self();
        view.Transform = &object.GetTransform();
    }

    void PlayLeftEffect(Ecs::World& world, const Engine::Ptr<Engine::ParticleSystem>& particle)
    {
        if (!particle)
            return;
        particle->DetachToRoot();
        particle->Play();
        LeaveWithLevel(world, particle->Owner(), PlayLength(*particle));
    }
}
