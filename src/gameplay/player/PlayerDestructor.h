// A destroyed player plays its death, freezes, hides its attack zone and stops being a
// player; the entity and its object stay until the level goes.
#pragma once

#include "ecs/Ecs.h"
#include "engine/scene/GameObject.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/Player.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FieldOfView.h"

namespace Modules::Vardok::Player::Systems
{
    class PlayerDestructor final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Player, Vardok::Components::DestroySignal>>* _signal = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
            {
                const Components::Player& player = _signal->Get1(i);
                if (Unit::SceneComponents::UnitAnimator* animator = player.Animator.Get())
                {
                    animator->Death();
                    animator->Stop();
                }
                if (Weapon::SceneComponents::FieldOfView* fov = player.Fov.Get())
                    fov->Owner().SetActive(false);
                _signal->GetEntity(i).Del<Components::Player>();
            }
        }
    };
}
