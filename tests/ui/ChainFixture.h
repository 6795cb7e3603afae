// A screen built in code with switchers on child objects, a world to initialise it in, and
// engine frames of a private clock and routine scheduler.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ecs/Ecs.h"
#include "engine/core/Clock.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/screens/ECSUIScreen.h"
#include "ui/switchers/ActiveSwitcher.h"

namespace UiTesting
{
    class ChainTest : public ::testing::Test
    {
    protected:
        static constexpr double Dt = 1.0 / 60.0;

        ChainTest()
        {
            Engine::Clock::SetCurrent(clock);
            Engine::Routines::SetCurrent(&routines);
        }
        ~ChainTest() override
        {
            scene.DestroyAll();
            Engine::Routines::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }

        // A switcher on a child object of its own (one per child keeps chain references plain).
        template <typename T>
        T& Add(const std::string& name)
        {
            return screenObject.CreateChild(name).AddComponent<T>();
        }
        // An ActiveSwitcher that toggles a new child object of the screen.
        UICoreECS::ActiveSwitcher& Toggle(const std::string& name, Engine::GameObject*& target)
        {
            target = &screenObject.CreateChild(name + " view");
            auto& switcher = Add<UICoreECS::ActiveSwitcher>(name);
            switcher._screen = target->Self();
            return switcher;
        }
        template <typename... Ts>
        static UICoreECS::ECSUIScreen::Chain ChainOf(Ts&... switchers)
        {
            return {Engine::PtrOf<UICoreECS::AScreenSwitcher>(&switchers)...};
        }
        void Init() { screen.Init(world, world.NewEntity(), 4, 2); }

        // One frame of routines at the given time scale.
        void Frame(float timeScale = 1.0f)
        {
            clock->SetTimeScale(timeScale);
            clock->BeginFrame(Dt);
            routines.Step(clock->DeltaTime(), clock->UnscaledDeltaTime());
        }
        void Frames(int count, float timeScale = 1.0f)
        {
            for (int i = 0; i < count; ++i)
                Frame(timeScale);
        }

        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        Engine::Routines routines;
        Ecs::World world;
        Engine::Scene scene{"chains"};
        Engine::GameObject& screenObject = scene.CreateObject("Screen");
        UICoreECS::ECSUIScreen& screen = screenObject.AddComponent<UICoreECS::ECSUIScreen>();
    };
}
