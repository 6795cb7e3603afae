// Scales an enemy's agent with its level: faster as it grows, stopping where its attack
// zone reaches the target.
#pragma once

#include <algorithm>
#include <memory>

#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Enemy.h"

namespace Modules::Vardok::Enemy::Systems
{
    // Recomputes the movement values of each enemy whose entity carries LevelChangedSignal. The
    // progression's scale gives a multiplier for speed, acceleration and turning, while its level
    // selects the attack cone that sets the stopping distance. Everything starts from the config,
    // not from the agent's current numbers, so repeated level-ups do not compound and a second run
    // at the same level changes nothing.
    class OnEnemyLevelUp final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Enemy, Progression::Components::Progression, Progression::Components::LevelChangedSignal>>*
            _filter = nullptr;
        std::shared_ptr<Data::EnemyConfig> _config;

    public:
        // @warning Without a config (logged) the agents keep their values.
        explicit OnEnemyLevelUp(std::shared_ptr<Data::EnemyConfig> config) : _config(std::move(config))
        {
            if (!_config)
                Engine::Log::Error("OnEnemyLevelUp: no EnemyConfig given; enemy agents keep their spawn values");
        }

        void Inject(Ecs::Injector& in) override { in(_filter); }

        void Run() override
        {
            if (!_config)
                return;
            for (int i : *_filter)
            {
                Engine::NavMeshAgent* agent = _filter->Get1(i).Agent.Get();
                if (!agent)
                    continue;
                const auto& progression = _filter->Get2(i);
                // Agents gain only half of the growth in scale: scale 3 gives 2, scale 2 gives
                // 1.5. The lower bound keeps an enemy below scale 1 at its configured speed, as
                // 0.5 would otherwise give 0.75.
                const float m = std::max((progression.Scale + 1.0f) * 0.5f, 1.0f);
                agent->Speed = m * _config->MoveSpeed;
                agent->Acceleration = m * _config->MoveAcceleration;
                agent->AngularSpeed = m * _config->RotationSpeed;
                // Stops half a unit inside the cone's average distance, so an average of 4 gives
                // 3.5.
                agent->StoppingDistance = _config->ConeByLevel(progression.Level).AverageDistance() - 0.5f;
            }
        }
    };
}
