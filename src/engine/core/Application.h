// The application's life as the platform reports it: focus, minimised, the back key, and a
// quit asked for by the game. The window backend writes it; the game reads it each frame.
#pragma once

#include <memory>

namespace Engine
{
    class Application
    {
    public:
        // Backend side.
        void SetFocused(bool focused) { _focused = focused; }
        void SetMinimised(bool minimised) { _minimised = minimised; }
        // The back key (Esc on desktop): counted until the game takes it.
        void PressBack() { ++_backPresses; }

        [[nodiscard]] bool Focused() const { return _focused; }
        [[nodiscard]] bool Minimised() const { return _minimised; }
        // How many back presses arrived since the last call, and forgets them.
        int TakeBackPresses()
        {
            const int presses = _backPresses;
            _backPresses = 0;
            return presses;
        }

        // While at least one handler is registered the back key goes to the game (a menu opens);
        // with none the backend treats it as a request to quit.
        void AddBackHandler() { ++_backHandlers; }
        void RemoveBackHandler() { _backHandlers = _backHandlers > 0 ? _backHandlers - 1 : 0; }
        [[nodiscard]] bool HandlesBack() const { return _backHandlers > 0; }

        // The game asks to leave; the frame driver stops after the current frame.
        void Quit() { _quitRequested = true; }
        [[nodiscard]] bool QuitRequested() const { return _quitRequested; }

        [[nodiscard]] static Application& Current();
        // @warning A null application puts back a fresh one (focused, nothing pending).
        static void SetCurrent(std::shared_ptr<Application> application);

    private:
        bool _focused = true;
        bool _minimised = false;
        int _backPresses = 0;
        int _backHandlers = 0;
        bool _quitRequested = false;
    };
}
