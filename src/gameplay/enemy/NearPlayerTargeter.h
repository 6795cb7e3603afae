// Enemies at least as strong as the player turn on it when it comes close (a smaller
// radius in the first three game levels). Checked at most once per period of game time.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "root/time/TimeService.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Enemy::Systems
{
    class NearPlayerTargeter final : public Ecs::IRunSystem
    {
        using UnitProgression = Progression::Components::Progression;
        using ObjectView = ViewHub::ObjectView;

        Ecs::Filter<Ecs::Inc<Components::Enemy, ObjectView, Components::Targeted, UnitProgression>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, ObjectView, UnitProgression>>* _player = nullptr;
        Utils::TimeService* _time = nullptr;
        std::shared_ptr<Data::EnemyConfig> _config;
        float _checkEvery;
        float _lastCheckedTime = 0.0f;
        // Working values of the check.
        glm::vec3 _playerPos{0.0f};
        int _playerLevel = 0;
        float _distance = 0.0f;  // the squared switch radius in use

    public:
        // Radius multiplier (on the square) while the game level number is at most 2.
        static constexpr float EarlyLevelsFactor = 0.8f;
        static constexpr int LastEarlyLevel = 2;

        // @warning Without a config (logged) no enemy switches.
        NearPlayerTargeter(std::shared_ptr<Data::EnemyConfig> config, float checkEvery);

        void Inject(Ecs::Injector& in) override { in(_enemy, _player, _time); }
        void Run() override;
    };
}
