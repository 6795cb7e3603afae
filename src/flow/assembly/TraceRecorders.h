// Read-only observers that write the trace's `destroyed`, `level_changed` and `player_pose`
// events. They sit in the gameplay order where the facts are complete (after the destruction
// requests, after the level changers, after the player's step) and change nothing.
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
#include "input/joystick/JoystickData.h"
#include "root/time/TimeService.h"
#include "view/hub/ObjectView.h"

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

    // Where the player is, which way it faces and what the stick says, once per period of
    // game time (the first frame at or after each multiple of the period), while a player
    // is on the field.
    class PlayerPoseTraceRecorder final : public Ecs::IRunSystem
    {
    public:
        explicit PlayerPoseTraceRecorder(float period) : _period(period) {}
        void Inject(Ecs::Injector& in) override { in(_player, _joystick, _time); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<Player::Components::Player, ViewHub::ObjectView>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Joystick::JoystickData>>* _joystick = nullptr;
        Utils::TimeService* _time = nullptr;
        float _period;
        double _next = 0.0;
    };
}
