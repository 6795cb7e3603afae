// The timed play of AnimTween.
#include "utils/behaviours/AnimTween.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Modules::Utils
{
    // Plays the state and restarts the switch-off countdown, stopping the pending one first: with
    // an end time of 2 s and calls at 0 s and 1.5 s, the animator goes off at 3.5 s, not at 2 s.
    void AnimTween::Do()
    {
        if (_stopper)
            Engine::Routines::Current().Stop(_stopper);
        _stopper = {};
        if (!_animator)
        {
            Engine::Log::Warning("AnimTween on '" + Owner().Name() + "': _animator not set");
            return;
        }
        _animator->SetEnabled(true);
        _animator->Play(_animKey, 0, 0.0f);
        _stopper = Engine::Routines::Current().Start(*this, StopLater());
    }

    Engine::Routine AnimTween::StopLater()
    {
        co_await Engine::WaitForSeconds(_endTime);
        // Checked again because the animator may have gone during the wait.
        if (_animator)
            _animator->SetEnabled(false);
        _stopper = {};
    }
}
