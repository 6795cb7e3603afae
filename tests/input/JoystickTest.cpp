// The joystick's output for drags under each tuning: dead zone, cap, axis restriction,
// snapping, dynamic centre, and the press and release frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/Input.h"
#include "input/joystick/JoystickSystem.h"
#include "input/taps/TapTrackerSystem.h"
#include "support/Pipeline.h"

using namespace Modules::Joystick;

namespace
{
    // Pixels per radius. Tuning sets the same value as Radius, so a drag offset of 1 is full
    // input.
    constexpr float R = 100.0f;
    const glm::vec2 Centre{500.0f, 800.0f};

    // Taps and joystick in gameplay order, driven by a private input.
    struct JoystickRig
    {
        explicit JoystickRig(const JoystickConfig& tuning)
        {
            Engine::Input::SetCurrent(input);
            auto config = std::make_shared<JoystickConfig>(tuning);
            pipeline.Add<Modules::UserInput::TapTrackerSystem>();
            joystick = &pipeline.Add<JoystickSystem>(config);
            pipeline.Init();
        }
        ~JoystickRig() { Engine::Input::SetCurrent(nullptr); }
        // A copy would clear the current input a second time and keep a joystick pointer into the
        // other rig's pipeline.
        JoystickRig(const JoystickRig&) = delete;
        JoystickRig& operator=(const JoystickRig&) = delete;

        void Frame()
        {
            input->BeginFrame();
            pipeline.Step();
        }
        // Press at the centre in one frame, then drag by `offset` (in Radius units) in the next.
        const JoystickData& PressAndDrag(glm::vec2 offset)
        {
            // Two frames are needed because the press frame itself reads zero input; the drag
            // counts from the next one. The returned reference belongs to the rig and must not
            // outlive it.
            input->Press(Centre);
            Frame();
            input->Move(Centre + offset * R);
            Frame();
            return Data();
        }
        [[nodiscard]] const JoystickData& Data() const { return joystick->DataEntity().Get<JoystickData>(); }

        std::shared_ptr<Engine::Input> input = std::make_shared<Engine::Input>();
        TestSupport::Pipeline pipeline;
        JoystickSystem* joystick = nullptr;
    };

    // Fields not set here keep the defaults of JoystickConfig; the dynamic test changes its own
    // copy afterwards.
    JoystickConfig Tuning(float deadZone = 0.0f, AxisOptions axes = AxisOptions::Both, bool snapX = false, bool snapY = false)
    {
        JoystickConfig config;
        config.Radius = R;
        config.DeadZone = deadZone;
        config.axisOptions = axes;
        config.SnapX = snapX;
        config.SnapY = snapY;
        return config;
    }

    // Angles run clockwise from straight up, hence sine for x and cosine for y: 30 degrees at
    // length 0.8 is about (0.4, 0.69), and -80 points left.
    glm::vec2 FromUp(float degrees, float length = 0.8f)
    {
        const float a = glm::radians(degrees);
        return {std::sin(a) * length, std::cos(a) * length};
    }

    struct Case
    {
        const char* Name;
        JoystickConfig Config;
        glm::vec2 Drag;  // Radius units
        glm::vec2 Input;
    };
}

TEST(Joystick, DragsGiveTheTunedDirection)
{
    // The dead zone is measured on length: (0.09, 0.12) is 0.15 long, under 0.2. Past it the drag
    // is not rescaled, so (0.3, 0.4) comes through as it is. A horizontal joystick drops the other
    // axis first: (0.05, 0.9) is long, but 0.05 is under 0.1. With both axes snapped, 10 degrees
    // becomes up and 30 the diagonal, and the halfway angle 22.5 goes to the diagonal. With x
    // alone snapped, 10 degrees loses its x and keeps y at about 0.79.
    const Case cases[] = {
        {"inside the dead zone", Tuning(0.2f), {0.09f, 0.12f}, {0, 0}},
        {"half a radius", Tuning(0.2f), {0.3f, 0.4f}, {0.3f, 0.4f}},
        {"three radii is capped", Tuning(), {0.0f, -3.0f}, {0, -1}},
        {"horizontal only", Tuning(0, AxisOptions::Horizontal), {0.3f, 0.4f}, {0.3f, 0}},
        {"vertical only", Tuning(0, AxisOptions::Vertical), {0.3f, 0.4f}, {0, 0.4f}},
        {"horizontal, snapped", Tuning(0.1f, AxisOptions::Horizontal, true), {-0.2f, 0.9f}, {-1, 0}},
        {"horizontal, snapped, in the dead zone", Tuning(0.1f, AxisOptions::Horizontal, true), {0.05f, 0.9f}, {0, 0}},
        {"both snapped, 30 degrees", Tuning(0, AxisOptions::Both, true, true), FromUp(30), {1, 1}},
        {"both snapped, 10 degrees", Tuning(0, AxisOptions::Both, true, true), FromUp(10), {0, 1}},
        {"both snapped, 22.5 degrees", Tuning(0, AxisOptions::Both, true, true), FromUp(22.5f, 1.0f), {1, 1}},
        {"both snapped, 80 degrees", Tuning(0, AxisOptions::Both, true, true), FromUp(-80), {-1, 0}},
        {"both snapped, 135 degrees", Tuning(0, AxisOptions::Both, true, true), FromUp(135), {1, -1}},
        {"only x snapped, near vertical", Tuning(0, AxisOptions::Both, true), FromUp(10), FromUp(10) * glm::vec2(0, 1)},
    };
    for (const Case& c : cases)
    {
        // A fresh rig per case, so no hold or centre carries over to the next.
        JoystickRig rig(c.Config);
        const JoystickData& data = rig.PressAndDrag(c.Drag);
        EXPECT_NEAR(data.Input.x, c.Input.x, 1e-4f) << c.Name;
        EXPECT_NEAR(data.Input.y, c.Input.y, 1e-4f) << c.Name;
        EXPECT_EQ(data.BodyPosition, Centre) << c.Name;
    }
}

TEST(Joystick, DynamicCentreIsDraggedBeyondTheThreshold)
{
    JoystickConfig config = Tuning();
    config.isDynamic = true;
    config.MoveThreshold = 1.0f;
    JoystickRig rig(config);
    // The drag is 150 pixels and the threshold 100, so the centre follows by 50 and the input,
    // measured from the moved centre, is one full radius.
    const JoystickData& data = rig.PressAndDrag({1.5f, 0.0f});
    EXPECT_NEAR(data.BodyPosition.x, Centre.x + 0.5f * R, 1e-3f);
    EXPECT_NEAR(data.BodyPosition.y, Centre.y, 1e-3f);
    EXPECT_NEAR(data.Input.x, 1.0f, 1e-6f);
    EXPECT_NEAR(data.Input.y, 0.0f, 1e-6f);

    rig.Frame();  // held still: 1 radius from the moved centre, no further move
    EXPECT_NEAR(rig.Data().BodyPosition.x, Centre.x + 0.5f * R, 1e-3f);
    EXPECT_NEAR(rig.Data().Input.x, 1.0f, 1e-6f);
}

TEST(Joystick, PressFrameReadsNothingAndReleaseResetsWithTheLastInputAsDelta)
{
    JoystickRig rig(Tuning());
    rig.input->Press(Centre);
    rig.Frame();
    EXPECT_EQ(rig.Data().Input, glm::vec2(0.0f));
    rig.input->Move(Centre + glm::vec2(40, 30));
    rig.Frame();
    EXPECT_NEAR(rig.Data().Input.x, 0.4f, 1e-6f);
    rig.input->Move(Centre + glm::vec2(60, 30));
    rig.Frame();
    // InputDelta is the previous input minus the present one: 0.4 - 0.6 = -0.2. On release the
    // input becomes zero, so the delta equals the last input, (0.6, 0.3).
    EXPECT_NEAR(rig.Data().InputDelta.x, -0.2f, 1e-6f);
    rig.input->Release(Centre + glm::vec2(60, 30));
    rig.Frame();
    EXPECT_EQ(rig.Data().Input, glm::vec2(0.0f));
    EXPECT_NEAR(rig.Data().InputDelta.x, 0.6f, 1e-6f);
    EXPECT_NEAR(rig.Data().InputDelta.y, 0.3f, 1e-6f);
}

TEST(Joystick, PressAndReleaseInOneFrameReadsNothing)
{
    JoystickRig rig(Tuning());
    rig.input->Press(Centre);
    rig.input->Move(Centre + glm::vec2(80, 0));
    rig.input->Release(Centre + glm::vec2(80, 0));
    rig.Frame();
    EXPECT_EQ(rig.Data().Input, glm::vec2(0.0f));
    // The data entity exists without a hold too, so there is still one to read.
    EXPECT_EQ(rig.pipeline.World.GetFilter<Ecs::Filter<Ecs::Inc<JoystickData>>>().Count(), 1);
}
