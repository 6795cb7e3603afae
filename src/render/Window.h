// The SDL2 window with its OpenGL ES 3.0 context, and the event pump that turns mouse,
// touch and keys into the engine's pointer input and screen size.
//
// Keys: Esc is the back key (the game's pause menu when it registers one, else quit), F1
// toggles the draw-call and frame-time overlay, F12 asks for a screenshot, arrows and WASD
// steer a virtual pointer drag (see KeyboardPointer). The mouse's left button and the first
// finger down are the primary pointer; whichever presses first owns the pointer until it is
// released. Focus and minimising are reported to Engine::Application.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "render/KeyboardPointer.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace Engine
{
    class Input;
    struct Screen;
}

namespace Render
{
    struct WindowOptions
    {
        int Width = 540;  // window size in points (pixels on a non-high-DPI display)
        int Height = 960;
        std::string Title = "Vardok";
        bool VSync = true;
        bool Hidden = false;  // tests and capture runs
    };

    class Window
    {
    public:
        // @warning Throws std::runtime_error (with SDL's reason) when no window or no
        // ES 3.0 context can be had, e.g. without a display.
        explicit Window(const WindowOptions& options = {});
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        // Handles every pending event: pointer events go to `input` (screen pixels, origin
        // bottom-left), the drawable size to `screen`.
        void PollEvents(Engine::Input& input, Engine::Screen& screen);
        // The same, into Engine::Input::Current() and Engine::Screen::Current().
        void PollEvents();

        [[nodiscard]] bool QuitRequested() const { return _quit; }
        void RequestQuit() { _quit = true; }
        [[nodiscard]] bool OverlayVisible() const { return _overlay; }
        void SetOverlayVisible(bool visible) { _overlay = visible; }
        // True once per F12 press.
        [[nodiscard]] bool ConsumeScreenshotRequest();

        // Shows the frame drawn (swaps buffers).
        void Present();

        // Pixels of the framebuffer (larger than the window size on high-DPI displays).
        [[nodiscard]] glm::ivec2 DrawableSize() const;
        [[nodiscard]] glm::ivec2 WindowSize() const;
        [[nodiscard]] SDL_Window* Handle() const { return _window; }

    private:
        enum class PointerOwner
        {
            None,
            Mouse,
            Finger,
            Keys
        };

        void HandleEvent(const SDL_Event& event, Engine::Input& input);
        void HandleKey(int keycode, bool down, bool repeat);
        void ReportLifecycle(int windowEvent);
        [[nodiscard]] glm::vec2 FromWindowPoint(int x, int y) const;
        [[nodiscard]] glm::vec2 FromTouch(float x, float y) const;
        void UpdateScreen(Engine::Screen& screen) const;

        SDL_Window* _window = nullptr;
        SDL_GLContext _context = nullptr;
        bool _quit = false;
        bool _overlay = false;
        bool _screenshotRequested = false;
        PointerOwner _owner = PointerOwner::None;
        long long _finger = 0;
        KeyboardPointer _keys;
    };
}
