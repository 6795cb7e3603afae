// Safe-area fitting: anchors from the safe rectangle, the conform switches, the one-time
// apply and the missing-rectangle error.
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "ui/elements/SafeArea.h"

using UICoreECS::SafeArea;

namespace
{
    // Checks how SafeArea turns the screen's safe rectangle into anchors. Each test works on a
    // 1000 by 2000 screen, sets the safe rectangle where it matters, builds a panel and calls
    // Init, which applies the fit at once. The screen is shared state, so the fixture copies it
    // before resizing and puts the copy back at the end.
    struct SafeAreaTest : ::testing::Test
    {
        SafeAreaTest() { Engine::Screen::Current().Resize(1000, 2000); }
        ~SafeAreaTest() override { Engine::Screen::Current() = _saved; }

        // Returns the fitter before Init, so a test can still set the safe area or Logging that
        // the first apply will use.
        SafeArea& Panel(bool conformX, bool conformY)
        {
            Engine::GameObject& object = scene.CreateObject("Panel");
            object.AddComponent<Engine::RectTransform>();
            auto& fitter = object.AddComponent<SafeArea>();
            fitter.ConformX = conformX;
            fitter.ConformY = conformY;
            return fitter;
        }

        Ecs::World world;
        Engine::Scene scene{"safe"};

    private:
        Engine::Screen _saved = Engine::Screen::Current();
    };

    // One row of the anchor table: the safe rectangle as x, y, width and height, the two switches,
    // and the anchors expected from them.
    struct Case
    {
        const char* Name;
        Engine::PixelRect Safe;
        bool ConformX;
        bool ConformY;
        glm::vec2 Min;
        glm::vec2 Max;
    };
}

TEST_F(SafeAreaTest, AnchorsFollowTheSafeAreaOnTheAxesThatConform)
{
    // An anchor is the rectangle's edge divided by the screen size. For the notch, y runs from 100
    // / 2000 = 0.05 to (100 + 1800) / 2000 = 0.95. An axis that does not conform keeps the full 0
    // to 1, whatever the inset.
    const Case cases[] = {
        {"no cut-outs", {0, 0, 1000, 2000}, true, true, {0, 0}, {1, 1}},
        {"notch and home bar", {0, 100, 1000, 1800}, true, true, {0, 0.05f}, {1, 0.95f}},
        {"left inset, x not conformed", {100, 100, 900, 1800}, false, true, {0, 0.05f}, {1, 0.95f}},
        {"left inset, y not conformed", {100, 100, 900, 1800}, true, false, {0.1f, 0}, {1, 1}},
        {"neither conformed", {100, 100, 800, 1800}, false, false, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        Engine::Screen::Current().SafeArea = c.Safe;
        SafeArea& fitter = Panel(c.ConformX, c.ConformY);
        fitter.Init(world, world.NewEntity());
        const Engine::RectTransform& rect = *fitter.Panel;
        EXPECT_NEAR(rect.AnchorMin.x, c.Min.x, 1e-6f) << c.Name;
        EXPECT_NEAR(rect.AnchorMin.y, c.Min.y, 1e-6f) << c.Name;
        EXPECT_NEAR(rect.AnchorMax.x, c.Max.x, 1e-6f) << c.Name;
        EXPECT_NEAR(rect.AnchorMax.y, c.Max.y, 1e-6f) << c.Name;
    }
}

TEST_F(SafeAreaTest, RefreshAppliesOnlyWhenTheSafeAreaOrScreenChanged)
{
    SafeArea& fitter = Panel(true, true);
    fitter.Init(world, world.NewEntity());
    // A value no fit here would produce: if Refresh applied again, it would be overwritten.
    fitter.Panel->AnchorMin = {0.3f, 0.3f};
    fitter.Refresh();
    EXPECT_EQ(fitter.Panel->AnchorMin, glm::vec2(0.3f)) << "nothing changed: nothing applied";

    // The bottom edge is now 200 / 2000 = 0.1, and the apply also replaces the 0.3 left on x.
    Engine::Screen::Current().SafeArea = {0, 200, 1000, 1800};
    fitter.Refresh();
    EXPECT_EQ(fitter.Panel->AnchorMin, glm::vec2(0.0f, 0.1f));
    EXPECT_EQ(fitter.LastScreenSize, glm::ivec2(1000, 2000));
}

TEST_F(SafeAreaTest, LoggingNamesTheObjectAndTheAppliedRectangle)
{
    Engine::ScopedLogCapture log;
    Engine::Screen::Current().SafeArea = {0, 100, 1000, 1800};
    SafeArea& fitter = Panel(false, true);
    // Must be set before Init, since that is where the logged apply happens.
    fitter.Logging = true;
    fitter.Init(world, world.NewEntity());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "New safe area applied to Panel: x=0, y=100, w=1000, h=1800 on full extents w=1000, h=2000"));
}

TEST_F(SafeAreaTest, WithoutARectTransformItLogsAndDestroysItsObject)
{
    Engine::ScopedLogCapture log;
    Engine::GameObject& object = scene.CreateObject("Bare");
    // The handle turns false once the object is destroyed, while the plain reference must not be
    // used after Init.
    const Engine::Ptr<Engine::GameObject> handle = object.Self();
    object.AddComponent<SafeArea>().Init(world, world.NewEntity());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Bare"));
    EXPECT_FALSE(handle);
}
