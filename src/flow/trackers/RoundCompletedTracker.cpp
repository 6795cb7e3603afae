// Completion after the grace period.
#include "flow/trackers/RoundCompletedTracker.h"

#include "engine/core/Haptics.h"
#include "flow/states/StateFactory.h"
#include "gameplay/unit/UnitAnimator.h"
#include "utils/vibro/Haptic.h"

namespace Modules::Vardok
{
    // Starts a timer once a played round has neither enemies nor pending waves, and completes the
    // round when a later frame finds the grace exceeded.
    void RoundCompletedTracker::Run()
    {
        if (_gameplay->IsEmpty() || !_spawn->IsEmpty() || !_enemy->IsEmpty())
            return;
        if (_sleeper->IsEmpty())
        {
            _world->NewEntity().Get<Components::EndSleeper>().Time = _time->Time;
            return;
        }
        for (int i : *_sleeper)
        {
            // A sleeper started at 10.0 still waits at 11.0 and fires at 11.3, since 1.3 exceeds
            // 1.2.
            if (_time->Time - _sleeper->Get1(i).Time <= GracePeriod)
                continue;
            for (int p : *_player)
                if (auto* animator = _player->Get1(p).Animator.Get())
                    animator->Win();
            EventGroup::StateFactory::CreateState<EventGroup::RoundCompletedState>(*_world);
            VibroService::PlayHaptic(Engine::HapticKind::Success);
            // A leftover sleeper would carry its old start time into the next round and cut that
            // round's grace short.
            _sleeper->GetEntity(i).Del<Components::EndSleeper>();
        }
    }
}
