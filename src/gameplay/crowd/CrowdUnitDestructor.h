// Ends a destroyed crowd unit: the player's pulse, its death effect left behind as a
// puddle, its agent and animator stopped, and its crowd marker removed.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/CrowdUnit.h"
#include "root/time/TimeService.h"

namespace Modules::Vardok::Crowd::Systems
{
    class CrowdUnitDestructor final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::CrowdUnit, Vardok::Components::DestroySignal>>* _unit = nullptr;
        Ecs::World* _world = nullptr;
        Utils::TimeService* _time = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_unit, _world, _time); }
        void Run() override;
    };
}
