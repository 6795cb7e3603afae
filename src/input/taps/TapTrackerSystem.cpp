// Up first, then down, then hold: each of down and up lives from one run to the next.
#include "input/taps/TapTrackerSystem.h"

#include "engine/ui/Input.h"

namespace Modules::UserInput
{
    void TapTrackerSystem::Run()
    {
        const Engine::Input& input = Engine::Input::Current();

        for (int i : *_up)
            _up->GetEntity(i).Del<OnScreenTapUp>();
        if (input.GetPointerUp())
            _ecsWorld->NewEntity().Get<OnScreenTapUp>();

        if (input.GetPointerDown() && _down->IsEmpty())
            _ecsWorld->NewEntity().Get<OnScreenTapDown>();
        else
            for (int i : *_down)
                _down->GetEntity(i).Del<OnScreenTapDown>();

        if (input.GetPointer())
        {
            if (_filter->IsEmpty())
                _ecsWorld->NewEntity().Get<OnScreenHold>();
        }
        else
            for (int i : *_filter)
                _filter->GetEntity(i).Destroy();
    }
}
