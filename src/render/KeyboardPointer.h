// A virtual pointer drag steered by the arrow keys or WASD, for playing the joystick
// game on a desktop: pressing a direction key presses the primary pointer at the screen
// centre in one frame and, from the next frame on, holds it one radius from there in the
// held direction (diagonals when two keys are held), just as a drag would; releasing every
// key releases the pointer.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    class Input;
}

namespace Render
{
    enum class KeyDirection
    {
        Up,
        Down,
        Left,
        Right
    };

    class KeyboardPointer
    {
    public:
        // The radius as a fraction of the shorter screen side: far enough that a joystick
        // of the usual size (a seventh of a portrait phone's width) reads full deflection.
        static constexpr float RadiusFraction = 0.3f;

        void SetKey(KeyDirection direction, bool held);
        [[nodiscard]] bool AnyHeld() const { return _held[0] || _held[1] || _held[2] || _held[3]; }
        [[nodiscard]] bool Dragging() const { return _dragging; }

        // Reports the pointer for the keys held now to the input, on a screen of this size
        // (pixels, origin bottom-left); call once a frame. The first call with a key held
        // presses at the centre, later ones move to the held direction. Opposite keys cancel:
        // the pointer rests at the centre.
        void Apply(Engine::Input& input, glm::vec2 screenSize);

    private:
        bool _held[4] = {false, false, false, false};
        bool _dragging = false;
        glm::vec2 _last{0.0f};
    };
}
