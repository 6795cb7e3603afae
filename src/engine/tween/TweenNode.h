// The scheduler's record of one tween or sequence: timing, callbacks and state. Internal to
// the tween library; game code holds the handles of Tween.h and Sequence.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/TweenTarget.h"

namespace Engine
{
    class Tweens;
}

namespace Engine::Detail
{
    struct TweenCallbacks
    {
        std::function<void()> Start;
        std::function<void()> Update;
        std::function<void()> Complete;
    };

    class TweenNode
    {
    public:
        enum class Phase : std::uint8_t
        {
            Pending,  // created, not yet stepped (or held by a sequence)
            Playing,  // advanced by the scheduler
            Dead      // completed or killed; never touched again
        };

        TweenNode(Tweens& owner, double duration, TweenTarget target);
        virtual ~TweenNode() = default;
        TweenNode(const TweenNode&) = delete;
        TweenNode& operator=(const TweenNode&) = delete;

        [[nodiscard]] Tweens* Owner() const { return _owner; }
        [[nodiscard]] Phase State() const { return _phase; }
        [[nodiscard]] bool Started() const { return _started; }
        [[nodiscard]] const TweenNode* Parent() const { return _parent; }
        [[nodiscard]] double Delay() const { return _delay; }
        [[nodiscard]] double Duration() const { return _duration; }
        // Delay plus duration: the time the node takes from its own zero.
        [[nodiscard]] double Span() const { return _delay + _duration; }
        // Time since the node's own zero (its delay included), as last advanced.
        [[nodiscard]] double Elapsed() const { return _elapsed; }
        [[nodiscard]] bool Unscaled() const { return _unscaled; }
        [[nodiscard]] const TweenTarget& Target() const { return _target; }
        [[nodiscard]] bool Alive() const { return _target.Alive(); }
        // True once this node, or a sequence holding it, is dead or has lost its target.
        [[nodiscard]] bool Halted() const;

        void SetDelay(float seconds);
        void SetUnscaled(bool unscaled);
        void SetTarget(TweenTarget target);
        void SetOnStart(std::function<void()> callback);
        void SetOnUpdate(std::function<void()> callback);
        void SetOnComplete(std::function<void()> callback);

        // Scheduler side (top-level nodes only).
        void Play() { _phase = Phase::Playing; }
        void Advance(double delta);
        // To the end without inner callbacks, then OnComplete; silent if the target is gone.
        void Complete();
        void Kill() { _phase = Phase::Dead; }
        // Kill through a handle: refused (with a warning) for a node held by a sequence.
        void KillFromHandle(bool complete);

        // Sequence side.
        void Adopt(TweenNode& parent) { _parent = &parent; }
        // Moves the node to time t since its zero; fires OnStart/OnUpdate when `callbacks`.
        // Returns true when t reached the end. Callers check Halted() afterwards.
        bool Goto(double t, bool callbacks);
        void FireComplete();

    protected:
        // Captures start values; runs once, when the delay has passed.
        virtual void Begin() {}
        // Shows the state at `local` (0 ... Duration, exactly Duration when atEnd).
        virtual void Render(double local, bool atEnd, bool callbacks) = 0;
        void SetDuration(double duration) { _duration = duration; }
        // Settings may change only before the node starts; logs why not otherwise.
        [[nodiscard]] bool Configurable(const char* setting) const;

    private:
        Tweens* _owner;
        TweenNode* _parent = nullptr;
        TweenTarget _target;
        std::unique_ptr<TweenCallbacks> _callbacks;
        double _delay = 0.0;
        double _duration;
        double _elapsed = 0.0;
        Phase _phase = Phase::Pending;
        bool _started = false;
        bool _unscaled = false;
    };
}
