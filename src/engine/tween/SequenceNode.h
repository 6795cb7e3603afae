// A timeline of tweens, intervals and callbacks played as one tween. Internal to the tween
// library; built through the Sequence handle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace Engine::Detail
{
    class SequenceNode final : public TweenNode
    {
    public:
        explicit SequenceNode(Tweens& owner) : TweenNode(owner, 0.0, {}) {}

        // Each is refused, with a warning, when the sequence can no longer be changed or the
        // tween cannot be taken.
        void Append(const std::shared_ptr<TweenNode>& tween);
        void Join(const std::shared_ptr<TweenNode>& tween);
        void Insert(double at, const std::shared_ptr<TweenNode>& tween);
        void AppendInterval(double seconds);
        void PrependInterval(double seconds);
        void AppendCallback(std::function<void()> callback);
        void InsertCallback(double at, std::function<void()> callback);

    protected:
        void Begin() override;
        void Render(double local, bool atEnd, bool callbacks) override;

    private:
        struct Item
        {
            double Start = 0.0;                // sequence time where the item's zero lies
            std::shared_ptr<TweenNode> Tween;  // a tween item, or
            std::function<void()> Callback;    // a callback item
            bool Done = false;
        };

        [[nodiscard]] bool Open(const char* operation) const;
        [[nodiscard]] bool CanTake(const std::shared_ptr<TweenNode>& tween, const char* operation) const;
        void Place(double at, const std::shared_ptr<TweenNode>& tween);
        // Brings every item to sequence time t, in insertion order.
        void Pass(double t, bool callbacks);

        std::vector<Item> _items;
        // Sorted item end times: a step that crosses several is played boundary by boundary
        // so that events keep their time order whatever the frame delta.
        std::vector<double> _boundaries;
        double _lastStart = 0.0;
        double _at = -1.0;
    };
}
