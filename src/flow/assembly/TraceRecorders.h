// Read-only observers that write the trace's `destroyed` and `level_changed` events. They sit
// in the gameplay order where the facts are complete (after the destruction requests, and
// after the level changers) and change nothing.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::Diagnostics
{
    class DestroyedTraceRecorder final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<Components::DestroySignal, Progression::Components::Progression>>* _signal = nullptr;
    };

    class LevelChangedTraceRecorder final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<Progression::Components::LevelChangedSignal, Progression::Components::Progression>>*
            _signal = nullptr;
    };
}
