// Collects the enemies for the arrows every frame (at most 20, in filter order, into a list
// made once) and has each arrow screen place its arrows around the player.
#pragma once

#include <array>

#include "ecs/Ecs.h"
#include "gameplay/hud/arrows/EnemyArrowsUI.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "view/hub/ObjectView.h"
#include "view/hub/References.h"

namespace Modules::Vardok::UI::Systems
{
    class UpdateEnemyArrowSystem final : public Ecs::IRunSystem
    {
        using ObjectView = ViewHub::ObjectView;
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _levelSpawned = nullptr;
        Ecs::Filter<Ecs::Inc<SceneComponents::EnemyArrowView>>* _enemyArrow = nullptr;
        Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy, ObjectView, Progression::Components::Progression, Utils::ObjectRenderer>>* _enemy =
            nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, ObjectView>>* _player = nullptr;
        std::array<SceneComponents::EnemyView, 20> _enemies{};
        int _numberOfEnemies = 0;

    public:
        void Inject(Ecs::Injector& in) override { in(_levelSpawned, _enemyArrow, _enemy, _player); }

        void Run() override
        {
            for (int a : *_enemyArrow)
            {
                Collect();
                SceneComponents::EnemyArrowsUI* view = _enemyArrow->Get1(a).View.Get();
                if (!view)
                    continue;
                for (int p : *_player)
                    if (const Engine::GameObject* player = _player->Get2(p).SceneObject.Get())
                        view->SetArrowOnPosition(_enemies, *player, _numberOfEnemies);
            }
        }

    private:
        void Collect()
        {
            _numberOfEnemies = 0;
            for (int i : *_enemy)
            {
                if (_numberOfEnemies == static_cast<int>(_enemies.size()))
                    break;
                const auto& color = _enemy->Get1(i).Color;
                // Every enemy is expected to have a colour variant; one without keeps white arrows.
                _enemies[_numberOfEnemies++] = {_enemy->Get2(i).SceneObject, _enemy->Get3(i).Level, _enemy->Get4(i).Renderer,
                                                color ? color->Color : Engine::Colors::White};
            }
        }
    };
}
