// Handle to a sequence: a timeline of tweens, intervals and callbacks played as one tween.
// Build it in the frame it is created; it starts at the scheduler's next step.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace Engine::Detail
{
    class SequenceNode;
}

namespace Engine
{
    // Placement: Append puts an item at the current end of the timeline; Join at the time
    // of the item added last; Insert at a given time. A tween's place covers its delay and
    // duration. Tweens placed in a sequence leave the scheduler's own list: they run only
    // as part of the sequence, and start from the values found when the timeline reaches them.
    // @warning Adding to a sequence that has started, or adding a tween that has been stepped,
    // killed or already placed, is refused with a warning.
    class Sequence : public TweenOptions<Sequence>
    {
    public:
        Sequence() = default;

        Sequence& Append(const Tween& tween);
        Sequence& Join(const Tween& tween);
        Sequence& Insert(float at, const Tween& tween);
        Sequence& AppendInterval(float seconds);
        // Pushes everything placed so far later by `seconds`.
        Sequence& PrependInterval(float seconds);
        Sequence& AppendCallback(std::function<void()> callback);
        Sequence& InsertCallback(float at, std::function<void()> callback);
        // What Tweens::Kill matches; while set, the sequence stops silently once it is destroyed.
        Sequence& SetTarget(const TweenTarget& target);

    private:
        friend class Tweens;
        explicit Sequence(std::shared_ptr<Detail::SequenceNode> node);
        [[nodiscard]] Detail::SequenceNode* Timeline() const;
    };
}
