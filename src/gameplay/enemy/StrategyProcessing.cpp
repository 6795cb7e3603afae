// Target choice: the fight pass, the prop pass and the player as fallback, in that order.
#include "gameplay/enemy/StrategyProcessing.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Modules::Vardok::Enemy::Systems
{
    // Hands out targets in three passes over the enemies that have none, each pass serving those
    // the previous one left over. The fight pass takes the first unit that qualifies, the prop
    // pass scores every eligible prop, and the player pass accepts whoever remains. The config
    // supplies the enemy count limit and the attack zone's near edge, so nothing runs without it.
    // The best-prop members are scratch space for the prop pass and mean nothing between runs.
    StrategyProcessing::StrategyProcessing(std::shared_ptr<Data::EnemyConfig> enemyConfig) : _enemyConfig(std::move(enemyConfig))
    {
        if (!_enemyConfig)
            Engine::Log::Error("StrategyProcessing: no EnemyConfig given; enemies never choose targets");
    }

    bool StrategyProcessing::WillSearchFight(int level)
    {
        // Drawn before the level is looked at, so levels from 6 up use a random number too; moving
        // it into the branches would change the sequence later draws see.
        const float v = Engine::Random::Value();
        if (level <= 3)
            return v <= 0.05f;
        if (level == 4)
            return v <= 0.5f;
        if (level == 5)
            return v <= 0.75f;
        return true;
    }

    void StrategyProcessing::Run()
    {
        if (!_enemyConfig || (_gameplay->IsEmpty() && _roundFailed->IsEmpty()))
            return;
        // Each pass ends its walk before the next one starts, so an enemy that got a target
        // has left _nonTargeted and is handled by one pass only.
        FightPass();
        PropPass();
        PlayerPass();
    }

    void StrategyProcessing::FightPass()
    {
        for (int i : *_nonTargeted)
        {
            const Ecs::Entity enemy = _nonTargeted->GetEntity(i);
            const int level = _nonTargeted->Get3(i).Level;
            // A failed roll is not remembered: the enemy goes on to the later passes, and rolls
            // again in the next run only if those leave it without a target.
            if (!WillSearchFight(level))
                continue;
            // With few enemies left they leave each other alone; the player stays a candidate.
            const bool enemiesAreCandidates = _enemy->Count() > _enemyConfig->NumberToIgnoreOtherAI;
            for (int u : *_otherUnit)
            {
                const Ecs::Entity unit = _otherUnit->GetEntity(u);
                // Enemies can be units themselves, hence the test against choosing oneself. An
                // equal level is accepted; only a higher one rules a unit out.
                if (unit == enemy || (!enemiesAreCandidates && unit.Has<Components::Enemy>()) || _otherUnit->Get3(u).Level > level)
                    continue;
                // The first match in filter order wins, not the nearest, and the break keeps later
                // units from overwriting it.
                enemy.Get<Components::Targeted>() = {_otherUnit->Get2(u).SceneObject, unit, false};
                break;
            }
        }
    }

    void StrategyProcessing::PropPass()
    {
        for (int i : *_nonTargeted)
        {
            const ObjectView& view = _nonTargeted->Get2(i);
            if (!view.SceneObject)
                continue;
            const glm::vec3 position = view.Transform->Position();
            const int level = _nonTargeted->Get3(i).Level;
            const float nearEdge = _enemyConfig->ConeByLevel(level).MinAttackDistance;
            _bestHeuristic = 0.0f;
            // A null entity stands for "no prop found". The transform is not reset, which is fine
            // because it is read only when the entity is set, and both are assigned together.
            _targetEntity = {};
            for (int p : *_targets)
            {
                const ObjectView& prop = _targets->Get2(p);
                const int propLevel = _targets->Get3(p).Level;
                if (level < propLevel || !prop.SceneObject)
                    continue;
                const glm::vec3 offset = prop.Transform->Position() - position;
                const float d2 = glm::dot(offset, offset);
                // A prop already within the zone's near edge is not chosen.
                if (d2 <= nearEdge * nearEdge)
                    continue;
                const float r = Engine::Random::Range(19.0f, 21.0f);
                // Nearer and lower-level props score higher: with r = 20, level 3 and prop level
                // 2, the score is 15 / 100 = 0.15 at distance 10 but 0.0375 at distance 20. The
                // near-edge test has already skipped d2 = 0, so the division is defined.
                const float h = (r - static_cast<float>(level) - static_cast<float>(propLevel)) / d2;
                // The best score starts at 0, so negative ones never win: levels adding up to more
                // than 21 rule a prop out at any distance.
                if (h >= _bestHeuristic)
                {
                    _bestHeuristic = h;
                    _targetEntity = _targets->GetEntity(p);
                    _targetTransform = prop.Transform;
                }
            }
            if (!_targetEntity.IsNull())
                _nonTargeted->GetEntity(i).Get<Components::Targeted>() = {_targetTransform->Owner().Self(), _targetEntity, false};
        }
    }

    void StrategyProcessing::PlayerPass()
    {
        if (_player->IsEmpty())
            return;
        // Only the first player in the filter is used. The true flag set below makes
        // RemoveAgroOnLevelDifference skip these enemies, which would otherwise lose a player of
        // higher level again.
        const Ecs::Entity player = _player->GetEntity(0);
        const Engine::Ptr<Engine::GameObject> target = _player->Get2(0).SceneObject;
        for (int i : *_nonTargeted)
            _nonTargeted->GetEntity(i).Get<Components::Targeted>() = {target, player, true};
    }
}
