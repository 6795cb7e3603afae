// Joystick, then drawer, as in the gameplay order.
#include "input/joystick/JoystickSystemsProvider.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "input/joystick/JoysitckPanelDrawer.h"
#include "input/joystick/JoystickSystem.h"

namespace Modules::Joystick
{
    // Builds a group that runs the joystick and then its drawer on one shared config, so the
    // drawer sees the JoystickData written in the same frame. A missing config only logs a
    // warning, because both constructors substitute the defaults.
    std::unique_ptr<Ecs::Systems> JoystickSystemsProvider::GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&)
    {
        if (!_joystickConfig)
            Engine::Log::Warning(Path() + ": /_joystickConfig names no JoystickConfig; the joystick uses the defaults");
        auto group = std::make_unique<Ecs::Systems>(world, std::filesystem::path(Path()).stem().string());
        group->Add<JoystickSystem>(_joystickConfig);
        group->Add<UI::JoysitckPanelDrawer>(_joystickConfig);
        return group;
    }
}
