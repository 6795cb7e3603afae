// Counts the player's kills in quick succession and pops the phrase for the streak over
// the player; a new level starts a new streak.
#pragma once

#include "ecs/Ecs.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/hud/Streak.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/HitPhraseView.h"
#include "gameplay/unit/Player.h"
#include "root/time/TimeService.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::UI::Systems
{
    class PlayerStreakUpdateSystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _levelSpawned = nullptr;
        Ecs::Filter<Ecs::Inc<Components::PlayerHittedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Streak>>* _streak = nullptr;
        Ecs::Filter<Ecs::Inc<SceneComponents::HitPhraseView>>* _hitPhrase = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, ViewHub::ObjectView>>* _player = nullptr;
        Utils::TimeService* _time = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_levelSpawned, _signal, _streak, _hitPhrase, _player, _time, _world); }
        void Run() override;

        // The longest gap after the previous kill that keeps a streak of `value` kills going:
        // 3.5 s after the first, 4 after the second, 4.5 after the third, 5 otherwise.
        [[nodiscard]] static float StreakWindow(int value);
    };
}
