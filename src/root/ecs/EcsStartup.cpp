// Build order of the two pipelines and their teardown.
#include "root/ecs/EcsStartup.h"

#include <algorithm>

#include "root/time/FixedTimeSystem.h"
#include "root/time/FrameTimeSystem.h"

namespace Modules::Root::ECS
{
    namespace
    {
        // Builds one ECS world with a per-frame and a fixed-step pipeline from authored provider
        // lists, and takes them down again in reverse dependency order. Enabling the component
        // runs Build, which fills both pipelines, lists the root as running and then initialises
        // the systems. RunFrame and RunFixedStep do nothing while no pipeline exists. Cleanup is
        // reached from disabling, destruction and a rebuild, so it tolerates repeated calls.
        std::vector<EcsStartup*>& RunningRoots()
        {
            static std::vector<EcsStartup*> roots;
            return roots;
        }
    }

    const std::vector<EcsStartup*>& EcsStartup::Running() { return RunningRoots(); }

    EcsStartup::~EcsStartup() { Cleanup(); }

    void EcsStartup::Build()
    {
        // Tearing down any previous build first keeps this root from being listed twice in
        // RunningRoots.
        Cleanup();
        _world = std::make_unique<Ecs::World>();
        _systems = std::make_unique<Ecs::Systems>(*_world);
        _fixedUpdateSystems = std::make_unique<Ecs::Systems>(*_world, "FixedUpdateSystems");
        // Both end-frame groups exist before the providers run, so providers can add to them, but
        // they join their pipelines only afterwards.
        auto fixedEndFrame = std::make_unique<Ecs::Systems>(*_world, "FixedUpdateEndFrame");
        auto endFrame = std::make_unique<Ecs::Systems>(*_world, "EndFrame");

        // Added ahead of the provider groups. With providers A and B, the main pipeline holds
        // FrameTimeSystem, A, B, EndFrame in that order.
        _systems->Add<Utils::FrameTimeSystem>();
        _fixedUpdateSystems->Add<Utils::FixedTimeSystem>();

        // Empty entries and objects that are not providers resolve to null and add no group.
        for (const ProviderEntry& entry : _systemProviders)
            if (ISystemsProvider* provider = entry.Resolve())
                _systems->Add(provider->GetSystems(*_world, *endFrame, *_systems));
        for (const ProviderEntry& entry : _fixedUpdateSystemProviders)
            if (ISystemsProvider* provider = entry.Resolve())
                _fixedUpdateSystems->Add(provider->GetSystems(*_world, *fixedEndFrame, *_fixedUpdateSystems));

        _timeService = std::make_unique<Utils::TimeService>();
        _systems->Add(std::move(endFrame));
        _systems->Inject(*_timeService);
        _fixedUpdateSystems->Add(std::move(fixedEndFrame));
        _fixedUpdateSystems->Inject(*_timeService);

        // Listed before Init, so init systems that read Running() already find this root.
        RunningRoots().push_back(this);
        _systems->Init();
        _fixedUpdateSystems->Init();
    }

    void EcsStartup::Cleanup()
    {
        // The pipelines hold a reference to the world and get the time service injected, so both
        // are destroyed before either of those.
        if (_fixedUpdateSystems)
        {
            _fixedUpdateSystems->Destroy();
            _fixedUpdateSystems.reset();
        }
        // _systems doubles as the mark of a built root: when it is null, the world and the list
        // entry need no further work.
        if (!_systems)
            return;
        _systems->Destroy();
        _systems.reset();
        // Destroying the world runs reset hooks, which may destroy scene objects.
        _world.reset();
        _timeService.reset();
        std::erase(RunningRoots(), this);
    }

    // After each run of a pipeline no system holds a component reference: the world may lay
    // its pools out again for the next walks.
    void EcsStartup::RunFrame()
    {
        if (!_systems)
            return;
        _systems->Run();
        if (_world)
            _world->Compact();
    }

    void EcsStartup::RunFixedStep()
    {
        if (!_fixedUpdateSystems)
            return;
        _fixedUpdateSystems->Run();
        if (_world)
            _world->Compact();
    }
}
