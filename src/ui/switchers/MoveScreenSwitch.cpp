// The move routine, and positions of UI elements read after their layout is up to date.
#include "ui/switchers/MoveScreenSwitch.h"

#include <algorithm>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/RectTransform.h"

namespace UICoreECS
{
    namespace
    {
        // Layout is lazy: bring the element and every rectangle above it up to date, outermost
        // first, so that Transform poses read or written below it are current.
        void LayOutChain(Engine::GameObject& object)
        {
            // Filled from the object upwards, so the outermost rectangle ends up last; ancestors
            // without a RectTransform are passed over.
            std::vector<Engine::RectTransform*> chain;
            for (Engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
                if (auto* rect = t->Owner().GetComponent<Engine::RectTransform>())
                    chain.push_back(rect);
            // Walked backwards to get the outermost first: for a button in a panel in a canvas the
            // chain holds button, panel, canvas, and the layout runs canvas, panel, button.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                (*it)->UpdateLayout();
        }
    }

    void MoveScreenSwitch::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_hidepoint", _hidepoint);
        v.Field("_showPoint", _showPoint);
        v.Field("_screenTransform", _screenTransform);
        v.Field("_transitionTime", _transitionTime);
    }

    glm::vec3 MoveScreenSwitch::PointPosition(const Engine::Ptr<Engine::GameObject>& point) const
    {
        Engine::GameObject* object = point.Get();
        // A missing point stands for the screen's own place, so a move from it starts where the
        // screen is, and a move to it leaves the screen at its starting point. The zero vector is
        // left for when the screen is missing too.
        if (!object)
            object = _screenTransform.Get();
        if (!object)
            return glm::vec3(0.0f);
        LayOutChain(*object);
        return object->GetTransform().Position();
    }

    void MoveScreenSwitch::PlaceScreen(const glm::vec3& position) const
    {
        Engine::GameObject* screen = _screenTransform.Get();
        if (!screen)
            return;
        LayOutChain(*screen);
        screen->GetTransform().SetPosition(position);
    }

    Engine::Routine MoveScreenSwitch::Step(bool show)
    {
        LockChain();
        const float start = Engine::Clock::Current().Time();
        // Read once, before the loop: the start stays fixed for the whole move, while the target
        // is looked up again on each pass.
        const glm::vec3 from = PointPosition(show ? _hidepoint : _showPoint);
        const Engine::Ptr<Engine::GameObject>& target = show ? _showPoint : _hidepoint;
        for (;;)
        {
            const float elapsed = Engine::Clock::Current().Time() - start;
            // Tested before the division below, so a transition time of 0 or less leaves on the
            // first pass and never divides by zero.
            if (elapsed >= _transitionTime)
                break;
            const float t = std::clamp(elapsed / _transitionTime, 0.0f, 1.0f);
            // With a transition time of 2 s and 0.5 s elapsed, t is 0.25 and the screen stands a
            // quarter of the way along.
            PlaceScreen(from + (PointPosition(target) - from) * t);
            co_await Engine::NextFrame();
        }
        // The loop ends without drawing t = 1, so this puts the screen exactly on the target
        // before the chain is unlocked and passed on.
        PlaceScreen(PointPosition(target));
        UnlockChain();
        PassOn(show);
    }

    void MoveScreenSwitch::Complete(bool show)
    {
        PlaceScreen(PointPosition(show ? _showPoint : _hidepoint));
        PassOn(show);
    }
}
