// The start-up screen requests group.
#include "ui/core/ScreenRequestsProvider.h"

#include <filesystem>

namespace UICoreECS
{
    // Builds a systems group whose single init system issues the asset's screen requests.
    std::unique_ptr<Ecs::Systems> ScreenRequestsProvider::GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&)
    {
        // The file name without folder and last extension: "ui/Intro.json" gives "Intro".
        auto group = std::make_unique<Ecs::Systems>(world, std::filesystem::path(Path()).stem().string());
        group->Add<InitialScreenRequests>(Requests);
        return group;
    }
}
