// Group and one-frame registrations of the input module.
#include "input/taps/UserInputSystems.h"

#include <filesystem>

#include "input/taps/TapSignals.h"
#include "input/taps/TapTrackerSystem.h"

namespace Modules::UserInput
{
    // Creates the group with the tap tracker and registers the three pointer signals as one-frame
    // on the end-of-frame systems. The screen-wide tap signals are not registered there because
    // TapTrackerSystem removes them itself.
    std::unique_ptr<Ecs::Systems> UserInputSystems::GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&)
    {
        auto group = std::make_unique<Ecs::Systems>(world, std::filesystem::path(Path()).stem().string());
        group->Add<TapTrackerSystem>();
        endFrame.OneFrame<PointerDown>();
        endFrame.OneFrame<PointerClick>();
        endFrame.OneFrame<PointerUp>();
        return group;
    }
}
