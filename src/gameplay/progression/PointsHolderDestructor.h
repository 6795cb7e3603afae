// Pays the destroyer of each destroyed thing and asks for its level to be recomputed.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionPoints.h"
#include "gameplay/progression/Progression.h"

namespace Modules::Vardok::Progression::Systems
{
    class PointsHolderDestructor final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Progression, Vardok::Components::DestroySignal>>* _signal = nullptr;
        Ecs::World* _world = nullptr;
        std::shared_ptr<Data::DestructionPoints> _points;
        float _point = 0.0f;

    public:
        // A unit kill pays half the threshold of the victim's level in its own table;
        // a crowd unit PointsForCrowdUnit; a prop the price of its level.
        // @warning A missing price list is logged and read as empty (props pay 0).
        explicit PointsHolderDestructor(std::shared_ptr<Data::DestructionPoints> points);

        void Inject(Ecs::Injector& in) override { in(_world, _signal); }
        void Run() override;

        // The player's pulse for a unit kill: medium below its level, heavy otherwise.
        void UnitDestructionVibro(int levelDiff);
        // The player's pulse for a prop: medium for 3, heavy for 4 to 6, light otherwise.
        void ObjectDestructionVibro(int objectLevel);
    };
}
