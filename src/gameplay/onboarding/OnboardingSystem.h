// The first-play hint: shown when play starts on the first level (level number 0) of a save
// that has not seen it through, until the player's first strike lands; then "onboarding_done"
// is stored and it never shows again. Leaving play before that hides it for next time.
// Placed before the strike resolution, which clears the landed-strike tag.
#pragma once

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/onboarding/OnboardingHintUI.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/WeaponSignals.h"

namespace Modules::Vardok::Onboarding::Systems
{
    class OnboardingSystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::StateEnter>>* _enter = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Weapon::Components::AttackedTag>>* _landed = nullptr;
        Ecs::Filter<Ecs::Inc<SceneComponents::OnboardingHintView>>* _hint = nullptr;
        bool _showing = false;

    public:
        static constexpr const char* DoneKey = "onboarding_done";

        void Inject(Ecs::Injector& in) override { in(_enter, _landed, _hint); }
        void Run() override;

        // True when the store says the hint was seen through.
        [[nodiscard]] static bool Done();
    };
}
