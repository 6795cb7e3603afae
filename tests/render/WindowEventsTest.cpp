// The window's event pump: mouse and touch as the primary pointer, the F1, F12 and Esc keys,
// and focus and minimising reported to the application.
#include <SDL.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"

namespace RenderTest
{
    namespace
    {
        // The helpers only queue SDL events. Nothing reaches Input, Screen or the window until
        // Frame drains the queue, so several calls before one Frame act as events of the same
        // frame.
        class WindowEventsTest : public RenderFixture
        {
        protected:
            void Mouse(Uint32 type, int x, int y)
            {
                SDL_Event e{};
                e.type = type;
                // SDL_Event is a union whose motion and button members have different layouts, so
                // the coordinates must be written through the member that matches the type.
                if (type == SDL_MOUSEMOTION)
                {
                    e.motion.x = x;
                    e.motion.y = y;
                }
                else
                {
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.x = x;
                    e.button.y = y;
                }
                // SDL copies the event into its queue, so the local may go out of scope straight
                // away.
                SDL_PushEvent(&e);
            }

            // SDL gives touch positions as fractions of the window from 0 to 1, with y growing
            // downwards, unlike the mouse helper's whole pixels.
            void Finger(Uint32 type, SDL_FingerID id, float x, float y)
            {
                SDL_Event e{};
                e.type = type;
                e.tfinger.fingerId = id;
                e.tfinger.x = x;
                e.tfinger.y = y;
                SDL_PushEvent(&e);
            }

            // Queues the press and the release together, so a single Frame sees a complete tap of
            // the key.
            void Key(SDL_Keycode key)
            {
                for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
                {
                    SDL_Event e{};
                    e.type = type;
                    e.key.keysym.sym = key;
                    SDL_PushEvent(&e);
                }
            }

            // Events are polled into Input first and BeginFrame follows, after which the down,
            // held and up queries describe the events just queued. The checks in the tests
            // therefore come after this call.
            void Frame()
            {
                Window->PollEvents(Input, Screen);
                Input.BeginFrame();
            }

            Engine::Input Input;
            Engine::Screen Screen;
        };

        TEST_F(WindowEventsTest, TheMouseIsThePrimaryPointerInPixelsFromTheBottomLeft)
        {
            // No event is queued yet: polling alone fills in the screen size that the positions
            // below are worked out from.
            Frame();
            EXPECT_EQ(Screen.Width, 270);
            EXPECT_EQ(Screen.Height, 480);
            Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
            Frame();
            EXPECT_TRUE(Input.GetPointerDown());
            // SDL counts y from the top and Input from the bottom: 480 - 20 = 460.
            EXPECT_EQ(Input.Position(), glm::vec2(10.0f, 460.0f));
            Mouse(SDL_MOUSEMOTION, 30, 40);
            Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // ignored while the mouse holds the pointer
            Frame();
            EXPECT_TRUE(Input.GetPointer());
            // The mouse's own move gives 480 - 40 = 440. Had the finger been accepted, the
            // position would be the window's centre, (135, 240).
            EXPECT_EQ(Input.Position(), glm::vec2(30.0f, 440.0f));
            Mouse(SDL_MOUSEBUTTONUP, 30, 40);
            Frame();
            EXPECT_TRUE(Input.GetPointerUp());
            EXPECT_FALSE(Input.GetPointer());
        }

        TEST_F(WindowEventsTest, TheFirstFingerDownIsThePrimaryPointer)
        {
            // The finger's fractions become pixels with y flipped: 0.5 * 270 = 135 and (1 - 0.25)
            // * 480 = 360. Finger 4 lands in the same frame but comes second in the queue, so
            // finger 3 is the one followed.
            Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
            Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f);
            Frame();
            EXPECT_TRUE(Input.GetPointerDown());
            EXPECT_EQ(Input.Position(), glm::vec2(135.0f, 360.0f));
            // Moving and lifting the second finger must neither shift the pointer nor release it.
            Finger(SDL_FINGERMOTION, 4, 0.1f, 0.1f);
            Finger(SDL_FINGERUP, 4, 0.1f, 0.1f);
            Frame();
            EXPECT_TRUE(Input.GetPointer());
            EXPECT_EQ(Input.Position(), glm::vec2(135.0f, 360.0f));
            // The release carries a new position with no motion event before it, and that position
            // still counts: 0.25 * 270 = 67.5 and (1 - 0.5) * 480 = 240.
            Finger(SDL_FINGERUP, 3, 0.25f, 0.5f);
            Frame();
            EXPECT_TRUE(Input.GetPointerUp());
            EXPECT_EQ(Input.Position(), glm::vec2(67.5f, 240.0f));
        }

        TEST_F(WindowEventsTest, F1ShowsTheOverlayF12SavesAScreenshotAndEscQuits)
        {
            auto& camera = Scene->CreateObject("Camera");
            camera.AddComponent<Engine::Camera>().ClearColor = {0.1f, 0.1f, 0.3f, 1.0f};
            const std::filesystem::path folder = std::filesystem::path(VARDOK_BINARY_DIR) / "render-f12";
            // Clears pictures left by an earlier run, so the vardok-1.png loaded below can only
            // come from this one.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            Renderer->SetScreenshotFolder(folder.string());

            Key(SDLK_F1);
            Key(SDLK_F12);
            // Both taps are handled in this one poll, so the overlay is already on when the frame
            // for the screenshot is drawn.
            Frame();
            EXPECT_TRUE(Window->OverlayVisible());
            Renderer->Draw(*Scene);
            // The picture is read only after Draw and Present have both run.
            Window->Present();
            const Picture shot = LoadPng((folder / "vardok-1.png").string());
            ASSERT_FALSE(shot.Pixels.empty());
            // The camera's clear colour (0.1, 0.1, 0.3) fails the red and green limits, so plain
            // background is not counted.
            auto yellow = [](const Engine::Color& c) { return c.r > 0.7f && c.g > 0.7f && c.b < 0.6f; };
            // Bottom-left, clear of the HUD along the top.
            EXPECT_GT(shot.Count({0, 0}, {270, 40}, yellow), 30);
            // Together with the count above, this ties the yellow pixels to the bottom of the
            // picture. The rows from 40 to 80 are left unchecked.
            EXPECT_EQ(shot.Count({0, 80}, {270, 480}, yellow), 0);

            Key(SDLK_F1);
            Frame();
            EXPECT_FALSE(Window->OverlayVisible());
            // Checked before Esc is sent, to show that neither F1 nor F12 asks the window to quit.
            EXPECT_FALSE(Window->QuitRequested());
            Key(SDLK_ESCAPE);
            Frame();
            EXPECT_TRUE(Window->QuitRequested());
        }

        // A window of its own (a suite of its own): the one above has been asked to quit.
        class WindowLifecycleTest : public WindowEventsTest
        {
        };

        TEST_F(WindowLifecycleTest, EscIsTheBackKeyWhileTheGameHandlesItAndFocusAndMinimisingAreReported)
        {
            auto application = std::make_shared<Engine::Application>();
            Engine::Application::SetCurrent(application);
            // While a back handler is registered, Esc is counted as a back press on the
            // application and does not set the window's quit request.
            application->AddBackHandler();
            Key(SDLK_ESCAPE);
            Frame();
            EXPECT_FALSE(Window->QuitRequested()) << "the pause menu opens instead";
            // Key queues both a press and a release, yet the tap counts as one back press.
            EXPECT_EQ(application->TakeBackPresses(), 1);

            auto windowEvent = [](Uint8 kind) {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = kind;
                SDL_PushEvent(&e);
            };
            windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            Frame();
            EXPECT_FALSE(application->Focused());
            // Both events arrive in the same poll and both must show. Focus and the minimised
            // state are tracked separately, so minimising does not undo the focus just gained.
            windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            windowEvent(SDL_WINDOWEVENT_MINIMIZED);
            Frame();
            EXPECT_TRUE(application->Focused());
            EXPECT_TRUE(application->Minimised());
            windowEvent(SDL_WINDOWEVENT_RESTORED);
            Frame();
            EXPECT_FALSE(application->Minimised());

            // The same key goes back to quitting once the handler is gone. This comes last because
            // the quit request stays with the window.
            application->RemoveBackHandler();
            Key(SDLK_ESCAPE);
            Frame();
            EXPECT_TRUE(Window->QuitRequested()) << "with no menu to open, Esc quits";
            // The earlier press was already taken and this Esc went to the quit request, so no
            // back press is waiting.
            EXPECT_EQ(application->TakeBackPresses(), 0);
            // The current application is global state, so it is cleared to keep this one from
            // reaching later tests.
            Engine::Application::SetCurrent(nullptr);
        }
    }
}
