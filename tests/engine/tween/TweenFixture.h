// A scene, a private tween scheduler and a frame counter for the tween tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace TweenTest
{
    inline constexpr float FrameDelta = 1.0f / 60.0f;

    // One thing that happened, and the step (1 = the first) it happened in.
    struct Event
    {
        std::string Name;
        int Frame;
        // Equality and the stream operator let whole event lists be compared in one expectation
        // and printed readably when they differ.
        friend bool operator==(const Event&, const Event&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.Name << "@" << e.Frame; }
    };

    // Something with an alpha, as a UI graphic would expose it.
    struct Label : Engine::Component
    {
        float Alpha = 1.0f;
        [[nodiscard]] Engine::FloatAccessor AlphaAccess()
        {
            // Both lambdas capture this, so they may only be called while the label exists.
            return {[this] { return Alpha; }, [this](float a) { Alpha = a; }};
        }
    };

    struct TweenWorld
    {
        Engine::Scene World{"tween-test"};
        // Declared after the scene and therefore destroyed before it, while the objects that its
        // tweens animate still exist.
        Engine::Tweens Scheduler;
        std::vector<Event> Events;
        int Frame = 0;

        Engine::GameObject& Make(const std::string& name) { return World.CreateObject(name); }

        void Step(int frames = 1, float timeScale = 1.0f, float delta = FrameDelta)
        {
            for (int i = 0; i < frames; ++i)
            {
                // Counted before the scheduler runs, so callbacks from the first step record frame
                // 1.
                ++Frame;
                // The scheduler takes the scaled and the unscaled delta separately; a time scale
                // of 0 stops only the first.
                Scheduler.Step(delta * timeScale, delta);
            }
        }

        std::function<void()> Mark(std::string name)
        {
            // The frame is read when the callback fires, not when it is made. The callback points
            // at this world, which must therefore outlive it and stay in place.
            return [this, name = std::move(name)] { Events.push_back({name, Frame}); };
        }

        // Returns the first match. Steps count from 1, so -1 cannot be mistaken for one.
        [[nodiscard]] int FrameOf(const std::string& name) const
        {
            for (const Event& e : Events)
                if (e.Name == name)
                    return e.Frame;
            return -1;
        }

        [[nodiscard]] int CountOf(const std::string& name) const
        {
            int n = 0;
            for (const Event& e : Events)
                n += e.Name == name ? 1 : 0;
            return n;
        }
    };

    // The world is a separate base so that helpers and tests without a fixture can use it on its
    // own.
    struct TweenFixture : ::testing::Test, TweenWorld
    {
    };
}
