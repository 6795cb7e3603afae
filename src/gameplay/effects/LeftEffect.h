// Effects that outlive the object that played them (a death burst, a teleport, a prop's
// dust) are moved out to the scene root, where nothing else would remove them: an entity of
// the level takes each one over, so that it goes when it has played out or when its level is
// cleaned up, whichever comes first.
#pragma once

#include "ecs/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Modules::Vardok::Unit
{
    // Seconds until a single play of `particle` is over: its rate emission (when it has one
    // and does not loop) followed by the life of the last particle emitted.
    [[nodiscard]] float PlayLength(const Engine::ParticleSystem& particle);

    // A level entity owning `object` for `lifetime` seconds of game time.
    void LeaveWithLevel(Ecs::World& world, Engine::GameObject& object, float lifetime);

    // Detaches the effect to the scene root, plays it and leaves it with the level for its play
    // length; a missing effect does nothing.
    void PlayLeftEffect(Ecs::World& world, const Engine::Ptr<Engine::ParticleSystem>& particle);
}
