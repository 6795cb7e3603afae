// The tween scheduler: creation, the per-frame step and killing by target.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/HookScope.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/StepTime.h"
#include "engine/tween/ValueNode.h"

namespace Engine
{
    namespace
    {
        // Keeps tweens in two lists, both sharing ownership of the nodes with the handles.
        // Creation puts a node in _pending; the next Step moves it to _playing, unless it has died
        // or been placed in a sequence, and advances it at once. Killing only marks a node Dead,
        // and Step removes the marked ones after its walk, so callbacks may kill tweens while the
        // list is being traversed. The shortcuts for transforms and fades all end in To, which
        // wraps an accessor in a node.
        Tweens* current = nullptr;

        Tweens& ProcessDefault()
        {
            // Built on first use, so Current() also works while other globals are still being
            // initialized.
            static Tweens tweens;
            return tweens;
        }

        // NaN and negative deltas count as no time passing.
        double SafeDelta(float delta) { return delta > 0.0f ? delta : 0.0; }

        bool Dead(const std::shared_ptr<Detail::TweenNode>& node)
        {
            return node->State() == Detail::TweenNode::Phase::Dead;
        }

        // Looks at the phase alone: a tween whose target is gone still passes until it is next
        // advanced or completed. Nodes with a parent are left to their sequence.
        bool TopLevelLive(const std::shared_ptr<Detail::TweenNode>& node)
        {
            return !Dead(node) && !node->Parent();
        }
    }

    Tweens::~Tweens()
    {
        if (current == this)
            current = nullptr;
        // Handles may outlive the scheduler because they share the nodes; marking these Dead makes
        // such handles report inactive.
        for (const auto& node : _pending)
            node->Kill();
        for (const auto& node : _playing)
            node->Kill();
    }

    Tweens& Tweens::Current() { return current ? *current : ProcessDefault(); }

    void Tweens::SetCurrent(Tweens* tweens) { current = tweens; }

    void Tweens::Step(float scaledDelta, float unscaledDelta)
    {
        if (_stepping)
        {
            Log::Error("Tweens::Step: called from inside a tween callback; ignored");
            return;
        }
        _stepping = true;
        // Cleared by a destructor, so an exception thrown by a callback cannot leave the flag set
        // and have every later Step refused.
        struct ResetOnExit
        {
            bool& Flag;
            ~ResetOnExit() { Flag = false; }
        } reset{_stepping};
        // Objects destroyed by callbacks stay in memory until the step is over.
        HookScope hooks;

        // Tweens created during this step land in a fresh _pending and wait for the next one.
        std::vector<std::shared_ptr<Detail::TweenNode>> arrived;
        arrived.swap(_pending);
        // A tween placed in a sequence since its creation is dropped here; the sequence's item
        // holds its own reference. Moving in creation order keeps _playing in that order too.
        for (auto& node : arrived)
            if (TopLevelLive(node))
            {
                node->Play();
                _playing.push_back(std::move(node));
            }

        const double scaled = SafeDelta(scaledDelta);
        const double unscaled = SafeDelta(unscaledDelta);
        // _playing does not grow during the walk; Kill only marks nodes dead.
        const std::size_t count = _playing.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            Detail::TweenNode& node = *_playing[i];
            // A callback earlier in this walk may have killed the node, which stays in the list
            // until the walk is over.
            if (node.State() == Detail::TweenNode::Phase::Playing)
                node.Advance(node.Unscaled() ? unscaled : scaled);
        }
        // Keeps the order of the survivors, on which the order of advancing depends.
        std::erase_if(_playing, Dead);
    }

    void Tweens::Schedule(const std::shared_ptr<Detail::TweenNode>& node) { _pending.push_back(node); }

    template <typename T>
    ValueTween<T> Tweens::To(const TweenTarget& target, Accessor<T> access, const T& end, float duration)
    {
        // Checked before the node exists, since Begin calls the getter and Render the setter
        // unconditionally. The empty handle returned is never active.
        if (!access.Get || !access.Set)
        {
            Log::Error("Tween: the accessor lacks a getter or a setter; no tween created");
            return {};
        }
        auto node = std::make_shared<Detail::ValueNode<T>>(*this, target, std::move(access), end,
                                                           SanitizeDuration(duration, "Tween duration"));
        // Must come before the return, which moves the pointer away.
        Schedule(node);
        return ValueTween<T>(std::move(node));
    }

    // The template body is visible only in this source file, so another value type needs its own
    // line here and a matching extern declaration in the header.
    template ValueTween<float> Tweens::To(const TweenTarget&, Accessor<float>, const float&, float);
    template ValueTween<glm::vec2> Tweens::To(const TweenTarget&, Accessor<glm::vec2>, const glm::vec2&, float);
    template ValueTween<glm::vec3> Tweens::To(const TweenTarget&, Accessor<glm::vec3>, const glm::vec3&, float);
    template ValueTween<glm::vec4> Tweens::To(const TweenTarget&, Accessor<glm::vec4>, const glm::vec4&, float);

    ValueTween<glm::vec3> Tweens::Move(Transform& transform, const glm::vec3& end, float duration)
    {
        // The lambdas hold a bare pointer. The transform also converts to the TweenTarget, which
        // carries its owner's lifetime, and Advance and Complete check that before the accessor is
        // used.
        Transform* t = &transform;
        return To<glm::vec3>(transform, {[t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); }}, end,
                             duration);
    }

    ValueTween<glm::vec3> Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration)
    {
        Transform* t = &transform;
        return To<glm::vec3>(transform, {[t] { return t->LocalPosition; }, [t](glm::vec3 v) { t->LocalPosition = v; }},
                             end, duration);
    }

    ValueTween<glm::vec3> Tweens::Scale(Transform& transform, const glm::vec3& end, float duration)
    {
        Transform* t = &transform;
        return To<glm::vec3>(transform, {[t] { return t->LocalScale; }, [t](glm::vec3 v) { t->LocalScale = v; }}, end,
                             duration);
    }

    ValueTween<glm::vec3> Tweens::Scale(Transform& transform, float end, float duration)
    {
        return Scale(transform, glm::vec3(end), duration);
    }

    ValueTween<float> Tweens::ScaleAxis(Transform& transform, Axis axis, float end, float duration)
    {
        Transform* t = &transform;
        // X, Y and Z become the indices 0, 1 and 2. Only that component is read and written, so
        // tweens on different axes of one transform can run together.
        const int i = static_cast<int>(axis);
        return To<float>(transform, {[t, i] { return t->LocalScale[i]; }, [t, i](float v) { t->LocalScale[i] = v; }},
                         end, duration);
    }

    ValueTween<float> Tweens::Fade(const TweenTarget& target, FloatAccessor alpha, float end, float duration)
    {
        return To<float>(target, std::move(alpha), end, duration);
    }

    Sequence Tweens::NewSequence()
    {
        auto node = std::make_shared<Detail::SequenceNode>(*this);
        Schedule(node);
        return Sequence(std::move(node));
    }

    Sequence Tweens::DelayedCall(float delay, std::function<void()> call, bool unscaled)
    {
        Sequence sequence = NewSequence();
        // The call is the OnComplete of a sequence that holds just an interval. Killing the
        // returned handle therefore cancels it, while Kill(true) makes the call immediately.
        sequence.AppendInterval(delay).SetUpdate(unscaled).OnComplete(std::move(call));
        return sequence;
    }

    int Tweens::Kill(const TweenTarget& target, bool complete)
    {
        // Sequences begin with an empty target, so a null key would otherwise match every one that
        // was never given a target.
        if (!target.Key)
            return 0;
        int killed = 0;
        // Only the tweens that exist now: completions may create new ones meanwhile, and
        // the lists may grow (indices and copies, not references).
        for (auto* list : {&_playing, &_pending})
        {
            const std::size_t count = list->size();
            for (std::size_t i = 0; i < count; ++i)
            {
                const std::shared_ptr<Detail::TweenNode> node = (*list)[i];
                // Tested at each turn, because the completion of an earlier match may already have
                // killed this one; it is then not counted twice.
                if (!TopLevelLive(node) || node->Target().Key != target.Key)
                    continue;
                ++killed;
                if (complete)
                    node->Complete();
                else
                    node->Kill();
            }
        }
        return killed;
    }

    std::size_t Tweens::Count() const
    {
        // Filtering is needed because killed and placed nodes linger until the next Step. With
        // three new tweens, two of them placed in a new sequence, _pending holds four nodes and
        // the count is 2.
        return static_cast<std::size_t>(std::count_if(_playing.begin(), _playing.end(), TopLevelLive) +
                                        std::count_if(_pending.begin(), _pending.end(), TopLevelLive));
    }

    bool Tweens::IsTweening(const TweenTarget& target) const
    {
        const auto matches = [&](const std::shared_ptr<Detail::TweenNode>& node)
        { return TopLevelLive(node) && node->Target().Key == target.Key; };
        // An empty target gives false, in line with Kill, although untargeted sequences share its
        // null key.
        return target.Key && (std::any_of(_playing.begin(), _playing.end(), matches) ||
                              std::any_of(_pending.begin(), _pending.end(), matches));
    }
}
