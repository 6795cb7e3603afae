// The frame loop: one Frame() runs input, fixed steps with collision, UI events, the
// pipelines and component steps, routines, tweens, animators, navigation agents, particles,
// late component steps and the camera rig, in that order. Backends (headless, windowed) call Frame once per frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputScript.h"

namespace Engine
{
    class Clock;
    class Input;

    class Runtime
    {
    public:
        using Hook = std::function<void()>;

        // Uses the current clock, scene manager, physics world, tweens, routines and input.
        Runtime();

        // Runs once per fixed step before collision (the fixed-step pipelines).
        std::vector<Hook> FixedStep;
        // Runs once per frame after UI events, before component steps (the main pipelines).
        std::vector<Hook> MainPipeline;
        // Runs late in the frame, after the camera rig (drawing, screenshots, exit checks).
        std::vector<Hook> EndOfFrame;

        // Scripted pointer input fed before each frame (headless runs, bots, tests).
        void SetInputScript(InputScript script) { _script = std::move(script); }
        [[nodiscard]] EventSystem& Events() { return _events; }

        // One frame of `realDelta` seconds of real time.
        void Frame(double realDelta);

    private:
        void RunHooks(const std::vector<Hook>& hooks);

        EventSystem _events;
        std::optional<InputScript> _script;
    };
}
