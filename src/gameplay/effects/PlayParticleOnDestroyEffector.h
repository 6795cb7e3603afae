// Plays each destroyed prop's effect, detached so that it stays where the prop was (and left
// with the level until it has played out).
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/effects/DestroyParticle.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/effects/LeftEffect.h"

namespace Modules::Vardok::Houses::Systems
{
    class PlayParticleOnDestroyEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::DestroyParticle, Vardok::Components::DestroySignal>>* _signal = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _world); }

        void Run() override
        {
            for (int i : *_signal)
                Unit::PlayLeftEffect(*_world, _signal->Get1(i).Particle);
        }
    };
}
