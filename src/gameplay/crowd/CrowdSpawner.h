// Creates a whole new crowd at random places of the navigation mesh each time play starts.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/enemy/NavMeshData.h"

namespace Modules::Vardok::Crowd::Systems
{
    class CrowdSpawner final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState, EventGroup::StateEnter>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::NavMeshData>>* _navmesh = nullptr;
        Ecs::World* _world = nullptr;
        std::shared_ptr<Data::CrowdConfig> _crowdConfig;

    public:
        // @warning Without a config, or with a template lacking a CrowdUnitTemplate at its
        // root, no crowd is made (logged).
        explicit CrowdSpawner(std::shared_ptr<Data::CrowdConfig> crowdConfig);

        void Inject(Ecs::Injector& in) override { in(_world, _signal, _navmesh); }
        // In a frame that enters the gameplay state: NumberOfUnit crowd units per navigation
        // mesh entity, in the active scene, each bound to a new entity.
        void Run() override;
    };
}
