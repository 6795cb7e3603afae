// The kill streak and its phrases.
#include "gameplay/hud/PlayerStreakUpdateSystem.h"

namespace Modules::Vardok::UI::Systems
{
    // Keeps the streak as a component on an entity of its own. Run clears it on a level spawn,
    // drops it if its window has passed, then adds the new hits and shows the phrase. Without a
    // hit signal it stops early, so an expired streak stays until the next hit.
    float PlayerStreakUpdateSystem::StreakWindow(int value)
    {
        switch (value)
        {
        case 1:
            return 3.5f;
        case 2:
            return 4.0f;
        case 3:
            return 4.5f;
        default:
            return 5.0f;
        }
    }

    void PlayerStreakUpdateSystem::Run()
    {
        if (!_levelSpawned->IsEmpty())
            for (int i : *_streak)
                _streak->GetEntity(i).Del<Components::Streak>();
        if (_signal->IsEmpty())
            return;
        for (int i : *_streak)
        {
            const Components::Streak& streak = _streak->Get1(i);
            // Judged by the count before this frame's kills: after one kill, a gap of 3.5 seconds
            // already ends it.
            if (_time->Time - streak.Time >= StreakWindow(streak.Value))
                _streak->GetEntity(i).Del<Components::Streak>();
        }
        if (_streak->IsEmpty())
            _world->Get<Components::Streak>(_world->NewEntity()) = {0, 0.0f};
        // Simultaneous kills are added together: two on a streak of 1 show only the phrase for 3.
        const int kills = _signal->Count();
        for (int i : *_streak)
        {
            Components::Streak& streak = _streak->Get1(i);
            streak.Value += kills;
            streak.Time = _time->Time;
            for (int h : *_hitPhrase)
                for (int p : *_player)
                    if (const auto& view = _hitPhrase->Get1(h).View; view && _player->Get2(p).Transform && _player->Get2(p).SceneObject)
                        view->Hitted(_player->Get2(p).Transform->Position(), streak.Value);
        }
    }
}
