// Timing of one tween or sequence: delay, start, progress, end and its callbacks.
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/StepTime.h"

namespace Engine::Detail
{
    // Drives one node along its own clock, whose zero lies before the delay. Advance adds a
    // frame's delta and hands the new time to Goto, which starts the node once the delay is over,
    // renders through the subclass and reports whether the end was reached. User callbacks can
    // kill the node or destroy its target, so Halted is asked again after they run. Ending means
    // marking the node Dead and then firing OnComplete.
    TweenNode::TweenNode(Tweens& owner, double duration, TweenTarget target)
        : _owner(&owner), _target(std::move(target)), _duration(duration)
    {
    }

    bool TweenNode::Halted() const
    {
        // Killing a sequence changes only its own phase, so a held tween learns of it by walking
        // up the parents. A lost target counts at once, even before a step has marked the node
        // Dead.
        for (const TweenNode* n = this; n; n = n->_parent)
            if (n->_phase == Phase::Dead || !n->Alive())
                return true;
        return false;
    }

    bool TweenNode::Configurable(const char* setting) const
    {
        if (_phase == Phase::Dead)
            return false;
        if (_started)
        {
            Log::Warning(std::string("Tween ") + setting + ": the tween has started; ignored");
            return false;
        }
        return true;
    }

    void TweenNode::SetDelay(float seconds)
    {
        if (!Configurable("SetDelay"))
            return;
        if (_parent)
        {
            Log::Warning("Tween SetDelay: the tween is already placed in a sequence; ignored");
            return;
        }
        _delay = SanitizeDuration(seconds, "Tween delay");
    }

    void TweenNode::SetUnscaled(bool unscaled)
    {
        // No check for a started tween: the clock is chosen for each delta, so a late switch keeps
        // the elapsed sum and affects only later steps.
        if (_parent)
        {
            Log::Warning("Tween SetUpdate: a tween in a sequence runs on the sequence's clock; ignored");
            return;
        }
        _unscaled = unscaled;
    }

    void TweenNode::SetTarget(TweenTarget target)
    {
        if (_phase != Phase::Dead)
            _target = std::move(target);
    }

    void TweenNode::SetOnStart(std::function<void()> callback)
    {
        if (!_callbacks)
            _callbacks = std::make_unique<TweenCallbacks>();
        _callbacks->Start = std::move(callback);
    }

    void TweenNode::SetOnUpdate(std::function<void()> callback)
    {
        if (!_callbacks)
            _callbacks = std::make_unique<TweenCallbacks>();
        _callbacks->Update = std::move(callback);
    }

    void TweenNode::SetOnComplete(std::function<void()> callback)
    {
        if (!_callbacks)
            _callbacks = std::make_unique<TweenCallbacks>();
        _callbacks->Complete = std::move(callback);
    }

    void TweenNode::Advance(double delta)
    {
        if (!Alive())
        {
            _phase = Phase::Dead;
            return;
        }
        const bool finished = Goto(_elapsed + delta, true);
        if (Halted())
        {
            _phase = Phase::Dead;
            return;
        }
        if (finished)
        {
            // Dead comes before the callback, so inside OnComplete the handle is already inactive
            // and a Kill(true) there cannot fire it again.
            _phase = Phase::Dead;
            FireComplete();
        }
    }

    void TweenNode::Complete()
    {
        if (_phase == Phase::Dead)
            return;
        if (!Alive())
        {
            _phase = Phase::Dead;
            return;
        }
        // Span() satisfies both the delay and the end, so a tween still waiting captures its start
        // values here and then shows its end.
        Goto(Span(), false);
        _phase = Phase::Dead;
        FireComplete();
    }

    void TweenNode::KillFromHandle(bool complete)
    {
        if (_parent)
        {
            Log::Warning("Tween Kill: the tween belongs to a sequence; kill the sequence instead");
            return;
        }
        if (complete)
            Complete();
        else
            Kill();
    }

    bool TweenNode::Goto(double t, bool callbacks)
    {
        _elapsed = t;
        if (!_started)
        {
            if (!Reached(t, _delay))
                return false;
            // Set before OnStart runs, so SetDelay, From or SetRelative called from that callback
            // are refused.
            _started = true;
            Begin();
            if (callbacks && _callbacks && _callbacks->Start)
            {
                // A copy: the callback may replace itself.
                const std::function<void()> start = _callbacks->Start;
                start();
                if (Halted())
                    return false;
            }
        }
        const double local = t - _delay;
        const bool atEnd = Reached(local, _duration);
        // With delay 0.5 and duration 1, t = 0.7 renders 0.2 and t = 1.8 renders exactly 1. The
        // lower clamp is for a start accepted within the tolerance, where local is slightly
        // negative.
        Render(atEnd ? _duration : std::max(0.0, local), atEnd, callbacks);
        if (Halted())
            return false;
        if (callbacks && _callbacks && _callbacks->Update)
        {
            _callbacks->Update();
            if (Halted())
                return false;
        }
        return atEnd;
    }

    void TweenNode::FireComplete()
    {
        if (!_callbacks || !_callbacks->Complete)
            return;
        // The copy keeps the running function alive if it calls SetOnComplete.
        const std::function<void()> complete = _callbacks->Complete;
        complete();
    }
}
