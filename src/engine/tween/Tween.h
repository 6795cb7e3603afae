// Handles to scheduled tweens. A handle is a cheap shared reference: it stays valid after
// its tween has finished (every call on a finished tween does nothing) and never keeps the
// tweened object alive.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

namespace Engine::Detail
{
    template <typename T>
    class ValueNode;
}

namespace Engine
{
    class Tweens;

    // Type-erased handle, for storing any tween or sequence.
    class Tween
    {
    public:
        Tween() = default;
        explicit Tween(std::shared_ptr<Detail::TweenNode> node) : _node(std::move(node)) {}

        // Scheduled or running: not yet completed, killed or stopped by a lost target.
        [[nodiscard]] bool IsActive() const { return _node && !_node->Halted(); }
        // Its delay has passed and it has begun.
        [[nodiscard]] bool IsStarted() const { return _node && _node->Started(); }
        // Seconds advanced so far, delay included.
        [[nodiscard]] float Elapsed() const { return _node ? static_cast<float>(_node->Elapsed()) : 0.0f; }
        // Seconds from start to end, delay excluded (for a sequence: its whole timeline).
        [[nodiscard]] float Duration() const { return _node ? static_cast<float>(_node->Duration()) : 0.0f; }

        // Stops the tween where it is; with `complete`, jumps to its end values first and fires
        // its OnComplete (callbacks inside a sequence are skipped on the way).
        // @warning A tween placed in a sequence cannot be killed alone (a warning is logged).
        void Kill(bool complete = false)
        {
            if (_node)
                _node->KillFromHandle(complete);
        }

        [[nodiscard]] const std::shared_ptr<Detail::TweenNode>& Node() const { return _node; }

    protected:
        std::shared_ptr<Detail::TweenNode> _node;
    };

    // Settings shared by tweens and sequences; each returns the handle for chaining.
    template <typename Self>
    class TweenOptions : public Tween
    {
    public:
        TweenOptions() = default;

        // Waits this long before starting. @warning Only before the tween starts and before it
        // is placed in a sequence.
        Self& SetDelay(float seconds)
        {
            if (_node)
                _node->SetDelay(seconds);
            return self();
        }
        // Runs on real (unscaled) time. @warning Ignored for a tween inside a sequence, which
        // follows the sequence's clock.
        Self& SetUpdate(bool unscaled)
        {
            if (_node)
                _node->SetUnscaled(unscaled);
            return self();
        }
        // When the delay has passed, before the first value is applied.
        Self& OnStart(std::function<void()> callback)
        {
            if (_node)
                _node->SetOnStart(std::move(callback));
            return self();
        }
        // After each step that applied a value. @warning Must not replace itself while running.
        Self& OnUpdate(std::function<void()> callback)
        {
            if (_node)
                _node->SetOnUpdate(std::move(callback));
            return self();
        }
        // In the step that reached the end (after the end values are applied), or on Kill(true).
        Self& OnComplete(std::function<void()> callback)
        {
            if (_node)
                _node->SetOnComplete(std::move(callback));
            return self();
        }

    protected:
        explicit TweenOptions(std::shared_ptr<Detail::TweenNode> node) : Tween(std::move(node)) {}

    private:
        Self& self() { return static_cast<Self&>(*this); }
    };

    // A tween of one value (position, scale, alpha, any accessor).
    template <typename T>
    class ValueTween : public TweenOptions<ValueTween<T>>
    {
    public:
        ValueTween() = default;

        // Default OutQuad.
        ValueTween& SetEase(Ease ease);
        // Starts from `start`, applied at once, instead of the value found when the tween starts.
        // @warning Only before the tween starts.
        ValueTween& From(const T& start);
        // The end value given at creation becomes an offset from the start value.
        // @warning Only before the tween starts.
        ValueTween& SetRelative(bool relative = true);

    private:
        friend class Tweens;
        explicit ValueTween(std::shared_ptr<Detail::ValueNode<T>> node);
        [[nodiscard]] Detail::ValueNode<T>* Value() const;
    };
}
