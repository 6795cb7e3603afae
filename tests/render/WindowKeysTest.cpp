// Arrow keys and WASD through the window's event pump into the real tap tracker and joystick:
// they steer exactly as a mouse drag does, diagonals included, and letting go releases.
#include <SDL.h>

#include <cmath>
#include <memory>

#include "RenderFixture.h"
#include "engine/ui/Input.h"
#include "input/joystick/JoystickSystem.h"
#include "input/taps/TapSignals.h"
#include "input/taps/TapTrackerSystem.h"
#include "support/Pipeline.h"

namespace RenderTest
{
    namespace
    {
        using Modules::Joystick::JoystickConfig;
        using Modules::Joystick::JoystickData;

        // Runs real key events through the window, Input, the tap tracker and the joystick, so the
        // tests see the same chain of steps a pointer drag goes through.
        class WindowKeysTest : public RenderFixture
        {
        protected:
            void SetUp() override
            {
                // The base set-up comes first because overriding SetUp replaces it, and Frame
                // needs the window it provides.
                RenderFixture::SetUp();
                Engine::Input::SetCurrent(_input);
                auto config = std::make_shared<JoystickConfig>();
                // Shorter than the keys' drag on the test window, so that a key reads full deflection.
                config->Radius = 0.5f * Render::KeyboardPointer::RadiusFraction * 270.0f;
                config->DeadZone = 0.1f;
                _pipeline.Add<Modules::UserInput::TapTrackerSystem>();
                _joystick = &_pipeline.Add<Modules::Joystick::JoystickSystem>(config);
                _pipeline.Init();
            }
            void TearDown() override { Engine::Input::SetCurrent(nullptr); }

            // Sends only one half of a key stroke, so that a key can stay down over several
            // frames.
            static void Key(SDL_Keycode key, bool down)
            {
                SDL_Event e{};
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = key;
                SDL_PushEvent(&e);
            }

            // The order matters: events are polled, BeginFrame turns them into this frame's
            // pointer state, and only then do the systems step and read it. The returned reference
            // is the joystick's live data, so take the values needed before calling Frame again.
            const JoystickData& Frame()
            {
                Window->PollEvents(*_input, _screen);
                _input->BeginFrame();
                _pipeline.Step();
                return _joystick->DataEntity().Get<JoystickData>();
            }

            std::shared_ptr<Engine::Input> _input = std::make_shared<Engine::Input>();
            Engine::Screen _screen;
            TestSupport::Pipeline _pipeline;
            // Doesn't own the system, which lives in _pipeline. It is null until SetUp has added
            // the joystick.
            Modules::Joystick::JoystickSystem* _joystick = nullptr;
        };

        TEST_F(WindowKeysTest, EachKeyAndPairOfKeysSteersTheJoystickThatWay)
        {
            // About 0.7071. A diagonal of (d, d) has length sqrt(0.5 + 0.5) = 1, so two keys
            // deflect the stick as far as one and not further.
            const float d = std::sqrt(0.5f);
            struct Case
            {
                const char* Name;
                // Second is SDLK_UNKNOWN when the case uses a single key.
                SDL_Keycode First, Second;
                glm::vec2 Expected;
            };
            const Case cases[] = {
                {"right", SDLK_RIGHT, SDLK_UNKNOWN, {1.0f, 0.0f}}, {"d", SDLK_d, SDLK_UNKNOWN, {1.0f, 0.0f}},
                {"left", SDLK_LEFT, SDLK_UNKNOWN, {-1.0f, 0.0f}},  {"a", SDLK_a, SDLK_UNKNOWN, {-1.0f, 0.0f}},
                {"up", SDLK_UP, SDLK_UNKNOWN, {0.0f, 1.0f}},       {"w", SDLK_w, SDLK_UNKNOWN, {0.0f, 1.0f}},
                {"down", SDLK_DOWN, SDLK_UNKNOWN, {0.0f, -1.0f}},  {"s", SDLK_s, SDLK_UNKNOWN, {0.0f, -1.0f}},
                {"up right", SDLK_UP, SDLK_RIGHT, {d, d}},         {"s a", SDLK_s, SDLK_a, {-d, -d}},
                {"left down", SDLK_LEFT, SDLK_DOWN, {-d, -d}},     {"w d", SDLK_w, SDLK_d, {d, d}},
            };
            // The cases share one window and one pipeline, so each has to end released and at zero
            // before the next can begin with a fresh press.
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.Name);
                Key(c.First, true);
                if (c.Second != SDLK_UNKNOWN)
                    Key(c.Second, true);
                // Both keys of a pair are queued before this call, so they belong to one press.
                // The stick has no deflection yet because the drag only starts here.
                EXPECT_EQ(Frame().Input, glm::vec2(0.0f)) << "the press frame of a drag reads zero";
                // Several held frames show that the deflection stays put without further key
                // events.
                for (int held = 0; held < 3; ++held)
                {
                    const glm::vec2 input = Frame().Input;
                    EXPECT_NEAR(input.x, c.Expected.x, 1e-4f);
                    EXPECT_NEAR(input.y, c.Expected.y, 1e-4f);
                }
                Key(c.First, false);
                if (c.Second != SDLK_UNKNOWN)
                    Key(c.Second, false);
                // Letting go zeroes the stick in the same frame that reports the pointer up, and
                // the frame after it must stay at zero.
                EXPECT_EQ(Frame().Input, glm::vec2(0.0f));
                EXPECT_TRUE(_input->GetPointerUp());
                EXPECT_EQ(Frame().Input, glm::vec2(0.0f));
            }
        }

        TEST_F(WindowKeysTest, ChangingKeysWhileHeldTurnsWithoutANewPress)
        {
            Key(SDLK_RIGHT, true);
            // This is the press frame, which reads zero. The deflection is checked on the next
            // one.
            Frame();
            EXPECT_NEAR(Frame().Input.x, 1.0f, 1e-4f);
            // Up goes down before right is let go, so at no point is every key released. That
            // keeps the pointer held, and the stick turns from (1, 0) to (0, 1) within one drag.
            Key(SDLK_UP, true);
            Key(SDLK_RIGHT, false);
            const JoystickData& turned = Frame();
            EXPECT_FALSE(_input->GetPointerDown());
            EXPECT_NEAR(turned.Input.x, 0.0f, 1e-4f);
            EXPECT_NEAR(turned.Input.y, 1.0f, 1e-4f);
            Key(SDLK_UP, false);
            Frame();
            EXPECT_TRUE(_input->GetPointerUp());
        }
    }
}
