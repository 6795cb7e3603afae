// A tween of one value read and written through an accessor: start, end, ease, "from"
// and "relative" options. Internal to the tween library.
#pragma once

#include "engine/tween/Accessor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

namespace Engine::Detail
{
    template <typename T>
    class ValueNode final : public TweenNode
    {
    public:
        ValueNode(Tweens& owner, TweenTarget target, Accessor<T> access, const T& end, double duration)
            : TweenNode(owner, duration, std::move(target)), _access(std::move(access)), _given(end)
        {
        }

        void SetEase(Ease ease) { _ease = ease; }

        // The end given at creation is an offset from the start value.
        void SetRelative(bool relative)
        {
            if (Configurable("SetRelative"))
                _relative = relative;
        }

        // Starts from `start` instead of the current value, and shows it at once.
        void From(const T& start)
        {
            if (!Configurable("From"))
                return;
            _start = start;
            _hasFrom = true;
            if (!Halted())
                _access.Set(start);
        }

    protected:
        void Begin() override
        {
            if (!_hasFrom)
                _start = _access.Get();
            _end = _relative ? _start + _given : _given;
        }

        void Render(double local, bool atEnd, bool) override
        {
            if (atEnd)
            {
                _access.Set(_end);
                return;
            }
            const double duration = Duration();
            const float eased = Evaluate(_ease, duration > 0.0 ? static_cast<float>(local / duration) : 1.0f);
            _access.Set(_start + (_end - _start) * eased);
        }

    private:
        Accessor<T> _access;
        T _given;
        T _start{};
        T _end{};
        Ease _ease = DefaultEase;
        bool _relative = false;
        bool _hasFrom = false;
    };
}
