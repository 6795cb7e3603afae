// The joystick graphics during play: shown at the press, knob following the input, base
// dragged along in dynamic mode, hidden on release, untouched outside play.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "flow/states/GameStates.h"
#include "input/joystick/JoysitckPanelDrawer.h"
#include "input/joystick/JoystickPanel.h"
#include "input/joystick/JoystickPanelView.h"
#include "input/joystick/JoystickSystem.h"
#include "input/taps/TapTrackerSystem.h"
#include "support/Pipeline.h"

using namespace Modules::Joystick;

namespace
{
    // Anchored to opposite corners with no extra size, the rect takes on its parent's full area,
    // so panel and body cover the canvas.
    Engine::RectTransform& Stretched(Engine::GameObject& object)
    {
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.AnchorMin = {0, 0};
        rect.AnchorMax = {1, 1};
        rect.SizeDelta = {0, 0};
        return rect;
    }

    Engine::RectTransform& Centred(Engine::GameObject& object, glm::vec2 size)
    {
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SizeDelta = size;
        return rect;
    }

    // Each test calls Start once before playing frames. The constructor builds the objects and
    // sets the shared screen and input; Start is separate because the joystick tuning differs
    // between tests.
    struct PanelTest : ::testing::Test
    {
        PanelTest()
        {
            Engine::Screen::Current().Resize(1080, 1920);
            Engine::Input::SetCurrent(input);
            canvasObject.AddComponent<Engine::RectTransform>();
            canvasObject.AddComponent<Engine::Canvas>();
            Engine::GameObject& panelObject = canvasObject.CreateChild("Joystick");
            Stretched(panelObject);
            Engine::GameObject& body = panelObject.CreateChild("Body");
            Stretched(body);
            Engine::GameObject& frame = body.CreateChild("Frame");
            Engine::GameObject& handle = frame.CreateChild("Handle");
            panel = &panelObject.AddComponent<UI::JoystickPanel>();
            panel->JoystickBody = body.Self();
            panel->Frame = Engine::PtrOf(&Centred(frame, {240, 240}));
            panel->Handle = Engine::PtrOf(&Centred(handle, {100, 100}));
        }
        ~PanelTest() override
        {
            // The scene goes first, while this test's input and screen are still in place.
            scene.DestroyAll();
            Engine::Input::SetCurrent(nullptr);
            Engine::Screen::Current() = _saved;
        }

        void Start(bool dynamic = false)
        {
            // One config object is shared by the joystick and the drawer, so both work with the
            // same numbers. The systems are added in the order they depend on each other: taps,
            // then joystick data, then graphics, so a frame draws that frame's input.
            auto config = std::make_shared<JoystickConfig>();
            config->Radius = 100.0f;
            config->HandleRange = 0.8f;
            config->isDynamic = dynamic;
            config->MoveThreshold = 1.0f;
            pipeline.Add<Modules::UserInput::TapTrackerSystem>();
            pipeline.Add<JoystickSystem>(config);
            pipeline.Add<UI::JoysitckPanelDrawer>(config);
            pipeline.Init();
            panel->Init(pipeline.World, pipeline.World.NewEntity());
        }
        void Frame()
        {
            // Takes in the queued input events before the systems read them.
            input->BeginFrame();
            pipeline.Step();
        }
        void EnterPlay() { pipeline.World.NewEntity().Get<Modules::EventGroup::GamePlayState>(); }
        [[nodiscard]] bool BodyShown() const { return panel->JoystickBody->ActiveSelf(); }
        // Centre of the frame in screen pixels, so it can be compared directly with pointer
        // positions.
        [[nodiscard]] glm::vec2 FrameCentre() const
        {
            const Engine::PixelRect r = panel->Frame->ScreenRect();
            return {r.X + r.Width / 2, r.Y + r.Height / 2};
        }

        std::shared_ptr<Engine::Input> input = std::make_shared<Engine::Input>();
        TestSupport::Pipeline pipeline;
        Engine::Scene scene{"joystick"};
        Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
        UI::JoystickPanel* panel = nullptr;

    private:
        // Default member initialisers run before the constructor body, so this copy holds the
        // screen as it was before Resize.
        Engine::Screen _saved = Engine::Screen::Current();
    };

    void ExpectNear(glm::vec2 actual, glm::vec2 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-2f);
        EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    }
}

TEST_F(PanelTest, InitNamesThePanelOnTheScreenEntityAndHidesTheBody)
{
    Start();
    auto& views = pipeline.World.GetFilter<Ecs::Filter<Ecs::Inc<UI::JoystickPanelView>>>();
    ASSERT_EQ(views.Count(), 1);
    EXPECT_EQ(views.Get1(0).View.Get(), panel);
    EXPECT_FALSE(BodyShown());
}

TEST_F(PanelTest, DuringPlayTheBaseAppearsAtThePressTheKnobFollowsAndReleaseHides)
{
    Start();
    EnterPlay();
    input->Press({300, 400});
    Frame();
    EXPECT_TRUE(BodyShown());
    ExpectNear(FrameCentre(), {300, 400});
    input->Move({350, 440});
    Frame();
    // The pointer is (50, 40) from the press and the radius is 100, giving input (0.5, 0.4). Full
    // input moves the knob 80 here, so it lands at (40, 32).
    ExpectNear(panel->Handle->AnchoredPosition(), glm::vec2(0.5f, 0.4f) * 80.0f);
    ExpectNear(FrameCentre(), {300, 400});  // fixed mode: the base stays
    input->Release({350, 440});
    Frame();
    EXPECT_FALSE(BodyShown());
    ExpectNear(panel->Handle->AnchoredPosition(), {0, 0});
}

TEST_F(PanelTest, OutsidePlayTheDataUpdatesButTheGraphicsAreLeftAlone)
{
    Start();
    input->Press({300, 400});
    Frame();
    input->Move({350, 400});
    Frame();
    EXPECT_FALSE(BodyShown());
    EXPECT_EQ(panel->Handle->AnchoredPosition(), glm::vec2(0.0f));
    auto& data = pipeline.World.GetFilter<Ecs::Filter<Ecs::Inc<JoystickData>>>();
    EXPECT_NEAR(data.Get1(0).Input.x, 0.5f, 1e-6f);

    EnterPlay();
    Frame();
    EXPECT_TRUE(BodyShown()) << "a hold that began before play shows the body";
    // Shown late, the base is placed at the pointer's present position, (350, 400), not at the
    // press point (300, 400).
    ExpectNear(FrameCentre(), {350, 400});
}

TEST_F(PanelTest, DynamicModeMovesTheBaseToTheDraggedCentre)
{
    Start(true);
    EnterPlay();
    input->Press({300, 400});
    Frame();
    // This is 250 pixels from the press with a threshold of one radius, 100, so the base is pulled
    // 150 along, to x 450. The pointer is then 100 from it, which is full input, and the knob sits
    // 80 out.
    input->Move({550, 400});
    Frame();
    ExpectNear(FrameCentre(), {450, 400});
    ExpectNear(panel->Handle->AnchoredPosition(), {80, 0});
}
