// The ECS root: owns the world and the main and fixed-step pipelines while its object is enabled.
#pragma once

#include <memory>
#include <vector>

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/Component.h"
#include "root/ecs/ProviderEntry.h"
#include "root/time/TimeService.h"

namespace Modules::Root::ECS
{
    class EcsStartup final : public Engine::Component
    {
    public:
        ~EcsStartup() override;

        // Authored provider lists; each entry that is a provider adds one group, in list order.
        std::vector<ProviderEntry> _systemProviders;
        std::vector<ProviderEntry> _fixedUpdateSystemProviders;

        void OnEnable() override { Build(); }
        void OnDisable() override { Cleanup(); }
        void Destroyed() override { Cleanup(); }
        const char* TypeName() const override { return "EcsStartup"; }
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_systemProviders", _systemProviders);
            v.Field("_fixedUpdateSystemProviders", _fixedUpdateSystemProviders);
        }

        // One run of the main pipeline (every frame) and of the fixed one (every fixed step).
        void RunFrame();
        void RunFixedStep();

        // Builds a fresh world and pipelines; the init systems run before it returns.
        void Build();
        // Tears both pipelines and the world down; safe to call again.
        void Cleanup();

        [[nodiscard]] Ecs::World* World() const { return _world.get(); }
        [[nodiscard]] Ecs::Systems* MainSystems() const { return _systems.get(); }
        [[nodiscard]] Ecs::Systems* FixedSystems() const { return _fixedUpdateSystems.get(); }
        [[nodiscard]] Utils::TimeService* Time() const { return _timeService.get(); }

        // Roots whose pipelines are built, in build order; the frame loop runs each of them.
        [[nodiscard]] static const std::vector<EcsStartup*>& Running();

    private:
        std::unique_ptr<Ecs::World> _world;
        std::unique_ptr<Ecs::Systems> _systems;
        std::unique_ptr<Ecs::Systems> _fixedUpdateSystems;
        std::unique_ptr<Utils::TimeService> _timeService;
    };
}
