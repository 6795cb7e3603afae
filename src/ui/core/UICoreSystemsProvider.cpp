// Group layout of the UI core.
#include "ui/core/UICoreSystemsProvider.h"

#include "engine/core/Log.h"
#include "ui/core/ScreenComponents.h"
#include "ui/core/ScreenSwitchSystem.h"

namespace UICoreECS
{
    // Assembles the screen switcher's group and spreads the clean-up of its two signals over two
    // groups. Missing references are only logged; the group is still built.
    std::unique_ptr<Ecs::Systems> UICoreSystemsProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&)
    {
        if (!_screens)
            Engine::Log::Error("<color=teal>UICore:</color> UICoreSystemsProvider on " + Owner().Name() +
                               ": _screens names no screen catalogue; no screen can be created");
        if (!_uiRoot)
            Engine::Log::Error("<color=teal>UICore:</color> UICoreSystemsProvider on " + Owner().Name() +
                               ": _uiRoot names no object; no screen can be created");
        auto group = std::make_unique<Ecs::Systems>(world, GroupName);
        // Must precede the switcher: it clears the previous run's tags, and the new ones then
        // survive for later groups to read.
        group->OneFrame<ScreenUpdateTag>();
        group->Add<ScreenSwitchSystem>(_screens, _uiRoot);
        endFrame.OneFrame<UIUpdate>();
        return group;
    }
}
