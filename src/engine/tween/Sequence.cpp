// Sequence handles: forwards the timeline calls to the sequence's node.
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceNode.h"
#include "engine/tween/StepTime.h"

namespace Engine
{
    // Each timeline call fetches the node, hands the work to it and returns the handle for
    // chaining. A default-constructed handle has no node, and calls on it do nothing. The node
    // decides whether an item is accepted, so a refused call still returns the handle as usual and
    // the chain carries on.
    Sequence::Sequence(std::shared_ptr<Detail::SequenceNode> node) : TweenOptions<Sequence>(std::move(node)) {}

    Detail::SequenceNode* Sequence::Timeline() const
    {
        // Only Tweens builds these handles, always over a SequenceNode.
        return static_cast<Detail::SequenceNode*>(_node.get());
    }

    Sequence& Sequence::Append(const Tween& tween)
    {
        if (auto* timeline = Timeline())
            timeline->Append(tween.Node());
        return *this;
    }

    Sequence& Sequence::Join(const Tween& tween)
    {
        if (auto* timeline = Timeline())
            timeline->Join(tween.Node());
        return *this;
    }

    Sequence& Sequence::Insert(float at, const Tween& tween)
    {
        // The node places items at the time it is given without a range check, so times go through
        // SanitizeDuration here first.
        if (auto* timeline = Timeline())
            timeline->Insert(SanitizeDuration(at, "Sequence Insert time"), tween.Node());
        return *this;
    }

    Sequence& Sequence::AppendInterval(float seconds)
    {
        if (auto* timeline = Timeline())
            timeline->AppendInterval(SanitizeDuration(seconds, "Sequence interval"));
        return *this;
    }

    Sequence& Sequence::PrependInterval(float seconds)
    {
        if (auto* timeline = Timeline())
            timeline->PrependInterval(SanitizeDuration(seconds, "Sequence interval"));
        return *this;
    }

    Sequence& Sequence::AppendCallback(std::function<void()> callback)
    {
        if (auto* timeline = Timeline())
            timeline->AppendCallback(std::move(callback));
        return *this;
    }

    Sequence& Sequence::InsertCallback(float at, std::function<void()> callback)
    {
        if (auto* timeline = Timeline())
            timeline->InsertCallback(SanitizeDuration(at, "Sequence callback time"), std::move(callback));
        return *this;
    }

    Sequence& Sequence::SetTarget(const TweenTarget& target)
    {
        // The target is set through the base node, so no cast to the timeline is needed.
        if (_node)
            _node->SetTarget(target);
        return *this;
    }
}
