// The press asks for the pause.
#include "ui/pause/PauseButton.h"

#include "engine/ui/Input.h"
#include "ui/pause/PauseSignals.h"

namespace Modules::Pause::SceneComponents
{
    // Claims the press before asking for the pause, so the gesture is claimed even when no world
    // is stored yet.
    void PauseButton::OnPointerDown(const Engine::PointerEventData&)
    {
        Engine::Input::Current().Claim();
        if (Ecs::World* world = _world.Get())
            world->NewEntity().Get<Components::PauseRequestSignal>().Reason = Components::PauseReason::Button;
    }
}
