// Plays each destroyed prop's effect, detached so that it stays where the prop was.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/effects/DestroyParticle.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/UnitAnimator.h"

namespace Modules::Vardok::Houses::Systems
{
    class PlayParticleOnDestroyEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::DestroyParticle, Vardok::Components::DestroySignal>>* _signal = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
                Unit::SceneComponents::UnitAnimator::PlayParticle(_signal->Get1(i).Particle);
        }
    };
}
