// Up first, then down, then hold: each of down and up lives from one run to the next.
#include "input/taps/TapTrackerSystem.h"

#include "engine/ui/Input.h"

namespace Modules::UserInput
{
    void TapTrackerSystem::Run()
    {
        const Engine::Input& input = Engine::Input::Current();
        // A gesture a UI element took (a menu button) is not a tap on the screen.
        const bool free = !input.ClaimedByUI();

        for (int i : *_up)
            _up->GetEntity(i).Del<OnScreenTapUp>();
        if (input.GetPointerUp() && free)
            _ecsWorld->NewEntity().Get<OnScreenTapUp>();

        if (input.GetPointerDown() && free && _down->IsEmpty())
            _ecsWorld->NewEntity().Get<OnScreenTapDown>();
        else
            for (int i : *_down)
                _down->GetEntity(i).Del<OnScreenTapDown>();

        if (input.GetPointer() && free)
        {
            if (_filter->IsEmpty())
                _ecsWorld->NewEntity().Get<OnScreenHold>();
        }
        else
            for (int i : *_filter)
                _filter->GetEntity(i).Destroy();
    }
}
