// SDL window, ES 3.0 context and the event pump.
#include "render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"

namespace Render
{
    // Opens the window with its GL context and feeds SDL's events to the engine once per
    // PollEvents call. Mouse, finger and keyboard compete for one pointer: _owner records who
    // holds it, HandleEvent passes on presses, moves and releases only as that allows, and
    // PollEvents lets the keys act when neither mouse nor finger holds it. Positions are turned
    // from SDL's top-left origin into drawable pixels counted from the bottom left. Quit, overlay
    // and screenshot wishes are merely stored as flags for the caller to read. The constructor
    // sets the GL attributes before creating the window, undoes its own steps before throwing, and
    // leaves the context current for GL code that follows.
    Window::Window(const WindowOptions& options)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
        // Touch gets its own events; SDL's mouse copies of them would press twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // SDL reads these attributes when it creates the window and context, so setting them later
        // would have no effect on either.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        _window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                   options.Height, flags);
        if (!_window)
        {
            // Copied before the cleanup, whose SDL calls may replace the message. The destructor
            // does not run for a constructor that throws, so the subsystems are shut down here.
            const std::string reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("SDL window cannot be created: " + reason);
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context)
        {
            const std::string reason = SDL_GetError();
            SDL_DestroyWindow(_window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("OpenGL ES 3.0 context cannot be created: " + reason);
        }
        SDL_GL_MakeCurrent(_window, _context);
        // Failure matters only if vertical sync was asked for, and even then the window works
        // without it.
        if (SDL_GL_SetSwapInterval(options.VSync ? 1 : 0) != 0 && options.VSync)
            Engine::Log::Warning(std::string("Render: vertical sync is not available: ") + SDL_GetError());
        // Gives the engine a real size before the first PollEvents.
        UpdateScreen(Engine::Screen::Current());
    }

    Window::~Window()
    {
        // The context goes before its window. Objects that delete GL resources must be destroyed
        // earlier still, while the context exists.
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void Window::PollEvents()
    {
        PollEvents(Engine::Input::Current(), Engine::Screen::Current());
    }

    void Window::PollEvents(Engine::Input& input, Engine::Screen& screen)
    {
        // Refreshed before the events, so input handlers see the current size, and again after
        // them, because handling them can bring a resize that the keyboard drag below must use.
        UpdateScreen(screen);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            HandleEvent(event, input);
        UpdateScreen(screen);
        if (_owner == PointerOwner::None || _owner == PointerOwner::Keys)
        {
            _keys.Apply(input, glm::vec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height)));
            // The keys hold the pointer for as long as their drag lasts; during that time mouse
            // and finger presses are ignored.
            _owner = _keys.Dragging() ? PointerOwner::Keys : PointerOwner::None;
        }
    }

    // A press is accepted only while the pointer is free, and only its owner can release it, so
    // the engine gets presses and releases in matching pairs.
    void Window::HandleEvent(const SDL_Event& event, Engine::Input& input)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (KeyDirection d : {KeyDirection::Up, KeyDirection::Down, KeyDirection::Left, KeyDirection::Right})
                    _keys.SetKey(d, false);
            ReportLifecycle(event.window.event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as finger events, so mouse events that SDL made from them are
            // filtered out here, whatever the hint achieved.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                _owner == PointerOwner::None)
            {
                _owner = PointerOwner::Mouse;
                input.Press(FromWindowPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves pass without a button held too, which gives hovering, but not while a finger
            // or the keys hold the pointer.
            if (event.motion.which != SDL_TOUCH_MOUSEID &&
                (_owner == PointerOwner::Mouse || _owner == PointerOwner::None))
                input.Move(FromWindowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // If the press was ignored because another device held the pointer, its release is
            // ignored as well.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                _owner == PointerOwner::Mouse)
            {
                _owner = PointerOwner::None;
                input.Release(FromWindowPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            if (_owner == PointerOwner::None)
            {
                _owner = PointerOwner::Finger;
                // Remembers which finger pressed. A second finger does nothing, even after the
                // first has lifted, until it is put down anew.
                _finger = static_cast<long long>(event.tfinger.fingerId);
                input.Press(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (_owner == PointerOwner::Finger && static_cast<long long>(event.tfinger.fingerId) == _finger)
                input.Move(FromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (_owner == PointerOwner::Finger && static_cast<long long>(event.tfinger.fingerId) == _finger)
            {
                _owner = PointerOwner::None;
                input.Release(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        default:
            break;
        }
    }

    // Escape, F1 and F12 act on the first press only, since auto-repeat would flip the overlay
    // back and forth while F1 is held. Directions take both press and release. Keycodes follow the
    // keyboard layout, so W means the key that types w, wherever it sits.
    void Window::HandleKey(int keycode, bool down, bool repeat)
    {
        switch (keycode)
        {
        case SDLK_ESCAPE:
            // The back key: the game's menu when it has one, else quit.
            if (down && !repeat)
            {
                // Asked at the moment of the press, so the same key can open a menu in one state
                // of the game and quit in another.
                if (Engine::Application::Current().HandlesBack())
                    Engine::Application::Current().PressBack();
                else
                    _quit = true;
            }
            return;
        case SDLK_F1:
            if (down && !repeat)
                _overlay = !_overlay;
            return;
        case SDLK_F12:
            if (down && !repeat)
                _screenshotRequested = true;
            return;
        case SDLK_UP:
        case SDLK_w:
            _keys.SetKey(KeyDirection::Up, down);
            return;
        case SDLK_DOWN:
        case SDLK_s:
            _keys.SetKey(KeyDirection::Down, down);
            return;
        case SDLK_LEFT:
        case SDLK_a:
            _keys.SetKey(KeyDirection::Left, down);
            return;
        case SDLK_RIGHT:
        case SDLK_d:
            _keys.SetKey(KeyDirection::Right, down);
            return;
        default:
            return;
        }
    }

    // Focus and minimising are reported separately, as a window can lose the focus while still
    // visible.
    void Window::ReportLifecycle(int windowEvent)
    {
        Engine::Application& application = Engine::Application::Current();
        switch (windowEvent)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            application.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            application.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            application.SetMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this ends the minimised state too.
        case SDL_WINDOWEVENT_MAXIMIZED:
            application.SetMinimised(false);
            break;
        default:
            break;
        }
    }

    // Reading clears the flag, so one caller should own it; several presses between two calls
    // count as one.
    bool Window::ConsumeScreenshotRequest()
    {
        const bool requested = _screenshotRequested;
        _screenshotRequested = false;
        return requested;
    }

    void Window::Present()
    {
        SDL_GL_SwapWindow(_window);
    }

    glm::ivec2 Window::DrawableSize() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(_window, &w, &h);
        return {w, h};
    }

    glm::ivec2 Window::WindowSize() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        return {w, h};
    }

    // Mouse positions come in window points from the top. With a 540x960 window and a 1080x1920
    // drawable, (100, 60) becomes (200, 1800).
    glm::vec2 Window::FromWindowPoint(int x, int y) const
    {
        // At least 1 on each axis, so a window of zero size cannot cause a division by zero.
        const glm::vec2 window = glm::max(glm::vec2(WindowSize()), glm::vec2(1.0f));
        const glm::vec2 pixels(DrawableSize());
        const glm::vec2 scale = pixels / window;
        return {static_cast<float>(x) * scale.x, (window.y - static_cast<float>(y)) * scale.y};
    }

    // SDL gives touches as fractions of the window, so no point size is needed: (0.25, 0.25) on
    // 1080x1920 becomes (270, 1440).
    glm::vec2 Window::FromTouch(float x, float y) const
    {
        const glm::vec2 pixels(DrawableSize());
        return {x * pixels.x, (1.0f - y) * pixels.y};
    }

    void Window::UpdateScreen(Engine::Screen& screen) const
    {
        const glm::ivec2 size = DrawableSize();
        // Resize is called only on a real change, although this runs twice per PollEvents.
        if (size.x != screen.Width || size.y != screen.Height)
            screen.Resize(size.x, size.y);
        float dpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(_window);
        // Scales the display's value by drawable pixels per window point: 96 at 1080 pixels over
        // 540 points gives 192. When the query fails, Dpi keeps its former value.
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
            screen.Dpi = dpi * static_cast<float>(size.x) / static_cast<float>(std::max(WindowSize().x, 1));
        // Judged by shape alone: a square counts as portrait, and any wider drawable as
        // LandscapeLeft.
        screen.Orientation =
            size.y >= size.x ? Engine::ScreenOrientation::Portrait : Engine::ScreenOrientation::LandscapeLeft;
    }
}
