// Once per level, when few enemies are left, every enemy drops its target, so that the next
// choice follows the rule that the last enemies do not pick each other.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/unit/Enemy.h"

namespace Modules::Vardok::Enemy::Systems
{
    class RemoveAgroOnFewEnemy final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Enemy>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Enemy, Components::Targeted>>* _targeted = nullptr;
        std::shared_ptr<Data::EnemyConfig> _enemyConfig;
        bool _activated = false;  // re-armed by every spawned level

    public:
        // @warning Without a config (logged) nothing is dropped.
        explicit RemoveAgroOnFewEnemy(std::shared_ptr<Data::EnemyConfig> enemyConfig) : _enemyConfig(std::move(enemyConfig))
        {
            if (!_enemyConfig)
                Engine::Log::Error("RemoveAgroOnFewEnemy: no EnemyConfig given; targets are never dropped for few enemies");
        }

        void Inject(Ecs::Injector& in) override { in(_signal, _enemy, _targeted); }

        void Run() override
        {
            if (!_enemyConfig)
                return;
            if (!_signal->IsEmpty())
                _activated = false;
            else if (_activated)
                return;
            // Enemies still teleporting in count too.
            if (_enemy->Count() > _enemyConfig->NumberToIgnoreOtherAI)
                return;
            for (int i : *_targeted)
                _targeted->GetEntity(i).Del<Components::Targeted>();
            _activated = true;
        }
    };
}
