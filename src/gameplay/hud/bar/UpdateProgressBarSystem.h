// Feeds the level-clearing bar: the share of the level's starting enemies defeated and the
// number alive, set when a level is spawned and refreshed in frames with a destruction.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/hud/bar/ProgressBarUI.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/Enemy.h"
#include "levels/spawner/LevelSpawnedSignal.h"

namespace Modules::Vardok::UI::Systems
{
    class UpdateProgressBarSystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _spawned = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::DestroySignal>>* _destroyed = nullptr;
        Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<SceneComponents::ProgressBarView>>* _progressBar = nullptr;
        int _maxEnemy = 0;     // enemies when the level was spawned; later waves do not change it
        bool _inited = false;  // the bar has shown the spawned level's starting value

    public:
        void Inject(Ecs::Injector& in) override { in(_spawned, _destroyed, _enemy, _progressBar); }

        void Run() override
        {
            if (!_spawned->IsEmpty())
            {
                _maxEnemy = _enemy->Count();
                _inited = false;
            }
            // Retried every frame until the bar's screen exists.
            if (!_inited)
                for (int i : *_progressBar)
                {
                    Show(_progressBar->Get1(i), true);
                    _inited = true;
                }
            if (!_destroyed->IsEmpty())
                for (int i : *_progressBar)
                    Show(_progressBar->Get1(i), false);
        }

    private:
        void Show(const SceneComponents::ProgressBarView& bar, bool isInit) const
        {
            SceneComponents::ProgressBarUI* view = bar.View.Get();
            if (!view)
                return;
            const int alive = _enemy->Count();
            // A level spawned without enemies has no share to show (0/0): its bar stays empty.
            const float cleared = _maxEnemy > 0 ? 1.0f - static_cast<float>(alive) / static_cast<float>(_maxEnemy) : 0.0f;
            view->SetValue(cleared, alive, isInit);
        }
    };
}
