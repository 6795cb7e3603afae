// The switch to a nearby player, throttled by game time.
#include "gameplay/enemy/NearPlayerTargeter.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok::Enemy::Systems
{
    // Redirects enemies to a nearby player at intervals of game time. Run overwrites the Targeted
    // component of enemies that pass the level and distance tests; those without a target are not
    // in its filter and stay untouched. The player's position and level and the squared radius are
    // kept in members only as scratch for the current check.
    NearPlayerTargeter::NearPlayerTargeter(std::shared_ptr<Data::EnemyConfig> config, float checkEvery)
        : _config(std::move(config)), _checkEvery(checkEvery)
    {
        if (!_config)
            Engine::Log::Error("NearPlayerTargeter: no EnemyConfig given; enemies never switch to a nearby player");
    }

    void NearPlayerTargeter::Run()
    {
        if (!_config || _player->IsEmpty())
            return;
        if (_time->Time - _lastCheckedTime < _checkEvery)
            return;
        // Stored only once a player exists, so runs without one do not use up the period.
        _lastCheckedTime = _time->Time;
        for (int p : *_player)
        {
            const ObjectView& player = _player->Get2(p);
            if (!player.SceneObject)
                continue;
            _playerPos = player.Transform->Position();
            _playerLevel = _player->Get3(p).Level;
            for (int i : *_enemy)
            {
                const ObjectView& enemy = _enemy->Get2(i);
                if (_enemy->Get4(i).Level < _playerLevel || !enemy.SceneObject)
                    continue;
                const float radius = _config->DistanceToAgroOnPlayer;
                _distance = radius * radius;
                // The factor scales the squared radius, so the reach shrinks by less than a fifth:
                // radius 10 gives 100, then 80, a reach of about 8.9.
                if (PlayerLevel::ProgressionInfo::CurrentLevel <= LastEarlyLevel)
                    _distance *= EarlyLevelsFactor;
                const glm::vec3 offset = enemy.Transform->Position() - _playerPos;
                // A running drop countdown is left as it is.
                if (glm::dot(offset, offset) <= _distance)
                    _enemy->Get3(i) = {player.SceneObject, _player->GetEntity(p), false};
            }
        }
    }
}
