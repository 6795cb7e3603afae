// Resume and Quit.
#include "ui/pause/PauseMenuButton.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "ui/pause/PauseSignals.h"

namespace Modules::Pause::SceneComponents
{
    // Claims the input on press, but acts only on the later click, when Do picks resume or quit
    // from the authored action.
    void PauseMenuButton::OnPointerDown(const Engine::PointerEventData&) { Engine::Input::Current().Claim(); }

    void PauseMenuButton::Do()
    {
        switch (_action)
        {
        case Actions::Resume:
            if (Ecs::World* world = _world.Get())
                world->NewEntity().Get<Components::ResumeRequestSignal>();
            return;
        case Actions::Quit:
            Engine::Application::Current().Quit();
            return;
        }
        // Reached only when the authored number matches no case: 2, for example, falls out of the
        // switch and is logged.
        Engine::Log::Warning("PauseMenuButton on " + Owner().Name() + ": unknown \"_action\" " +
                             std::to_string(static_cast<int>(_action)) + "; nothing done");
    }
}
