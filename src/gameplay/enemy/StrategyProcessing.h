// Gives every enemy in play without a target a new one: a fight with a unit not above its
// level (if it is in the mood), else the best-scoring prop, else the player.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "engine/scene/Transform.h"
#include "flow/states/GameStates.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Enemy::Systems
{
    class StrategyProcessing final : public Ecs::IRunSystem
    {
        using UnitProgression = Progression::Components::Progression;
        using ObjectView = ViewHub::ObjectView;
        using UnitMarker = Unit::Components::Unit;
        using IgnoreTag = Vardok::Components::IgnoreTag;

        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::RoundFailedState>>* _roundFailed = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Enemy, ObjectView, UnitProgression>, Ecs::Exc<Components::Targeted, IgnoreTag>>* _nonTargeted =
            nullptr;
        // Props: every destructible that is neither a fighting unit nor a crowd unit.
        Ecs::Filter<Ecs::Inc<Vardok::Components::DestructibleTag, ObjectView, UnitProgression>,
                    Ecs::Exc<UnitMarker, Crowd::Components::CrowdUnit>>* _targets = nullptr;
        Ecs::Filter<Ecs::Inc<UnitMarker, ObjectView, UnitProgression>, Ecs::Exc<IgnoreTag>>* _otherUnit = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, ObjectView>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Enemy>, Ecs::Exc<IgnoreTag>>* _enemy = nullptr;
        std::shared_ptr<Data::EnemyConfig> _enemyConfig;
        // Working values of the prop pass, reused for every enemy.
        float _bestHeuristic = 0.0f;
        Ecs::Entity _targetEntity;
        Engine::Transform* _targetTransform = nullptr;

    public:
        // @warning Without a config (logged) no targets are chosen.
        explicit StrategyProcessing(std::shared_ptr<Data::EnemyConfig> enemyConfig);

        void Inject(Ecs::Injector& in) override
        {
            in(_gameplay, _roundFailed, _nonTargeted, _targets, _otherUnit, _player, _enemy);
        }
        // Only while playing or after the player's death.
        void Run() override;

        // Whether an enemy of this level looks for a fight: at most level 3 one time in 20,
        // level 4 one in 2, level 5 three in 4, from level 6 always. One draw per call.
        [[nodiscard]] static bool WillSearchFight(int level);

    private:
        void FightPass();
        void PropPass();
        void PlayerPass();
    };
}
