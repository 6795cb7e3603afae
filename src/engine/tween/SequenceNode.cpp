// Sequence timelines: placement of items and their playback boundary by boundary.
#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/StepTime.h"

namespace Engine::Detail
{
    // Holds items with start times and plays them by evaluating the timeline at successive points.
    // The building methods first pass Open or CanTake, then record an item, update _lastStart for
    // the next Join and adjust the duration where needed. Begin collects the times at which items
    // end, and Render stops at those lying inside a step, so a long step still finishes items in
    // time order. Pass advances the items, and after user code may have run it checks Halted
    // before touching anything more.
    bool SequenceNode::Open(const char* operation) const
    {
        if (State() == Phase::Dead)
        {
            Log::Warning(std::string("Sequence ") + operation + ": the sequence is dead; ignored");
            return false;
        }
        return Configurable(operation);
    }

    bool SequenceNode::CanTake(const std::shared_ptr<TweenNode>& tween, const char* operation) const
    {
        if (!Open(operation))
            return false;
        // Null is tested first because the later tests dereference the tween. The last one climbs
        // the parents, so it also catches placing an outer sequence inside one nested in it.
        const char* problem = nullptr;
        if (!tween)
            problem = "no tween given";
        else if (tween->Owner() != Owner())
            problem = "the tween belongs to another scheduler";
        else if (tween->Parent())
            problem = "the tween is already in a sequence";
        else if (tween->State() != Phase::Pending || tween->Started())
            problem = "the tween has already been stepped or killed";
        else
            for (const TweenNode* n = this; n; n = n->Parent())
                if (n == tween.get())
                    problem = "a sequence cannot contain itself";
        if (!problem)
            return true;
        Log::Warning(std::string("Sequence ") + operation + ": " + problem + "; ignored");
        return false;
    }

    void SequenceNode::Place(double at, const std::shared_ptr<TweenNode>& tween)
    {
        tween->Adopt(*this);
        _items.push_back({at, tween, {}, false});
        _lastStart = at;
        // An item that fits inside the timeline leaves its length alone: with duration 3, a span
        // of 1 placed at 1 keeps 3, while placed at 2.5 it gives 3.5.
        SetDuration(std::max(Duration(), at + tween->Span()));
    }

    void SequenceNode::Append(const std::shared_ptr<TweenNode>& tween)
    {
        if (!CanTake(tween, "Append"))
            return;
        Place(Duration(), tween);
    }

    void SequenceNode::Join(const std::shared_ptr<TweenNode>& tween)
    {
        if (!CanTake(tween, "Join"))
            return;
        Place(_lastStart, tween);
    }

    void SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& tween)
    {
        if (!CanTake(tween, "Insert"))
            return;
        Place(at, tween);
    }

    void SequenceNode::AppendInterval(double seconds)
    {
        if (!Open("AppendInterval"))
            return;
        // An interval is not stored as an item, only as added length. A Join after it starts where
        // the interval begins, not where it ends.
        _lastStart = Duration();
        SetDuration(Duration() + seconds);
    }

    void SequenceNode::PrependInterval(double seconds)
    {
        if (!Open("PrependInterval"))
            return;
        for (Item& item : _items)
            item.Start += seconds;
        // The interval now counts as the item added last, so a following Join starts at 0.
        _lastStart = 0.0;
        SetDuration(Duration() + seconds);
    }

    void SequenceNode::AppendCallback(std::function<void()> callback)
    {
        if (!Open("AppendCallback"))
            return;
        _lastStart = Duration();
        // A callback takes no time, so the duration stays and the next Append lands at the same
        // moment.
        _items.push_back({Duration(), nullptr, std::move(callback), false});
    }

    void SequenceNode::InsertCallback(double at, std::function<void()> callback)
    {
        if (!Open("InsertCallback"))
            return;
        _lastStart = at;
        _items.push_back({at, nullptr, std::move(callback), false});
        SetDuration(std::max(Duration(), at));
    }

    void SequenceNode::Begin()
    {
        _boundaries.clear();
        // A tween contributes its end and a callback its only moment. Tween starts are not needed,
        // since Pass works out each child's time from its own start.
        for (const Item& item : _items)
            _boundaries.push_back(item.Tween ? item.Start + item.Tween->Span() : item.Start);
        std::sort(_boundaries.begin(), _boundaries.end());
        // Items ending together share one boundary; unique only removes neighbours, hence the sort
        // before it.
        _boundaries.erase(std::unique(_boundaries.begin(), _boundaries.end()), _boundaries.end());
    }

    // With boundaries 1, 2 and 3, a step from 0.5 to 2.5 calls Pass at 1, 2 and 2.5.
    void SequenceNode::Render(double local, bool, bool callbacks)
    {
        for (const double boundary : _boundaries)
        {
            if (boundary <= _at)
                continue;
            // A boundary equal to the new time is left to the final Pass below.
            if (boundary >= local)
                break;
            Pass(boundary, callbacks);
            if (Halted())
                return;
        }
        Pass(local, callbacks);
        _at = local;
    }

    void SequenceNode::Pass(double t, bool callbacks)
    {
        // Indices, not iterators: the item list is frozen once the sequence has started, but
        // callbacks run in the middle of the walk.
        for (std::size_t i = 0; i < _items.size(); ++i)
        {
            Item& item = _items[i];
            if (item.Done || !Reached(t, item.Start))
                continue;
            if (!item.Tween)
            {
                // Set before the callback runs, so the item is already spent if the callback leads
                // back into this timeline. With callbacks off it is spent without being called.
                item.Done = true;
                if (callbacks && item.Callback)
                {
                    item.Callback();
                    if (Halted())
                        return;
                }
                continue;
            }
            TweenNode& child = *item.Tween;
            // A child whose target is gone stops silently; the timeline goes on without it.
            const bool finished = child.Alive() && child.Goto(t - item.Start, callbacks);
            if (Halted())
                return;
            // Tested again after Goto, because the child may have died during it as well as
            // before.
            if (!child.Alive())
            {
                item.Done = true;
                child.Kill();
                continue;
            }
            if (finished)
            {
                // The child is marked done and killed before its completion handler runs, so the
                // handler finds it already finished. With callbacks off it ends without notice.
                item.Done = true;
                child.Kill();
                if (callbacks)
                {
                    child.FireComplete();
                    if (Halted())
                        return;
                }
            }
        }
    }
}
