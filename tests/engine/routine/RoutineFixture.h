// A scene, a private routine scheduler, a frame counter and an event journal for the
// routine tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace RoutineTest
{
    inline constexpr float FrameDelta = 1.0f / 60.0f;

    // What happened and the step (1 = the first; 0 = before any) it happened in.
    struct Event
    {
        std::string Name;
        int Frame;
        friend bool operator==(const Event&, const Event&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.Name << "@" << e.Frame; }
    };

    struct Host : Engine::Component
    {
        int Touched = 0;
    };

    struct RoutineFixture : ::testing::Test
    {
        Engine::Scene World{"routine-test"};
        Engine::Routines Scheduler;
        std::vector<Event> Events;
        int Frame = 0;
        Engine::GameObject& Object = World.CreateObject("owner");
        Host& Probe = Object.AddComponent<Host>();

        void Step(int frames = 1, float timeScale = 1.0f)
        {
            for (int i = 0; i < frames; ++i)
            {
                ++Frame;
                Scheduler.Step(FrameDelta * timeScale, FrameDelta);
            }
        }

        void Mark(const std::string& name) { Events.push_back({name, Frame}); }
    };

    // Sets a flag when the routine's frame is freed (its locals destroyed).
    struct FreedFlag
    {
        bool* Flag;
        ~FreedFlag() { *Flag = true; }
    };
}
