// Enemies chase their targets, face them when close, strike as soon as the target is inside
// their attack zone, and let go of the target once the strike's cool-down is over.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/enemy/EnemyAttackedTag.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/weapon/EntityInRange.h"
#include "utils/timers/WaitTimer.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Enemy::Systems
{
    class EnemyAttackProcessing final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::RoundFailedState>>* _roundFailed = nullptr;
        // Enemies with a target that are not in an attack.
        Ecs::Filter<Ecs::Inc<Components::Enemy, Components::Targeted, ViewHub::ObjectView, Weapon::Components::EntityInRange>,
                    Ecs::Exc<Components::AttackedTag>>* _targeted = nullptr;
        // Enemies whose attack cool-down is over (new enemies start here).
        Ecs::Filter<Ecs::Inc<Components::Enemy, Components::AttackedTag>, Ecs::Exc<Utils::WaitTimer, Vardok::Components::IgnoreTag>>*
            _readyToFight = nullptr;
        std::shared_ptr<Data::EnemyConfig> _enemyConfig;
        float _attackTime = 0.0f;  // cool-down of the attack started last

    public:
        // Added to the strike's own length for the enemy's cool-down.
        static constexpr float CoolDownMargin = 0.36f;
        // The drop countdown started when an enemy first reaches its stopping distance.
        static constexpr float DropAfter = 0.6f;

        explicit EnemyAttackProcessing(std::shared_ptr<Data::EnemyConfig> enemyConfig) : _enemyConfig(std::move(enemyConfig)) {}

        void Inject(Ecs::Injector& in) override { in(_gameplay, _roundFailed, _targeted, _readyToFight); }
        // Only while playing or after the player's death.
        void Run() override;

    private:
        void ChasePass();
        void ReleasePass();
    };
}
