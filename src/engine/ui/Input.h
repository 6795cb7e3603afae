// The primary pointer as the game reads it each frame (mouse button 0 or the first finger).
// A backend reports raw events between frames; BeginFrame latches them into per-frame states.
#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace Engine
{
    class Input
    {
    public:
        // Backend side, between frames. Positions are screen pixels, origin bottom-left.
        // A press while already down, or a release while already up, only moves the pointer.
        void Press(glm::vec2 position);
        void Move(glm::vec2 position);
        void Release(glm::vec2 position);

        // Starts a frame: the events reported since the last call become this frame's states.
        // A press and a release in the same gap are both seen: GetPointerDown and GetPointerUp
        // are true in this frame and GetPointer follows the last event (false for press then
        // release, true for release then press). With no events the held state carries over.
        void BeginFrame();

        // Where the pointer is: the position of the last event latched (or its last position).
        [[nodiscard]] glm::vec2 Position() const { return _position; }
        // Where the latest latched press happened; equals Position unless it moved after the press.
        [[nodiscard]] glm::vec2 PressPosition() const { return _pressPosition; }
        // Where the latest latched release happened.
        [[nodiscard]] glm::vec2 ReleasePosition() const { return _releasePosition; }
        // Pointer movement over this frame's events, pixels.
        [[nodiscard]] glm::vec2 Delta() const { return _delta; }
        [[nodiscard]] bool GetPointerDown() const { return _down; }  // pressed this frame
        [[nodiscard]] bool GetPointerUp() const { return _up; }      // released this frame
        [[nodiscard]] bool GetPointer() const { return _held; }      // down at the end of the frame's events
        // 1 while the primary pointer is down, else 0 (only the primary pointer is tracked).
        [[nodiscard]] int TouchCount() const { return _held ? 1 : 0; }

        // A UI element took the gesture under way (a press on a menu button): screen-wide
        // readers of the pointer (taps, the joystick) ignore it until the frame after its
        // release. The UI's own event handling is unaffected.
        void Claim() { _claimed = true; }
        [[nodiscard]] bool ClaimedByUI() const { return _claimed; }

        // Forgets every state and pending event (scene restarts, tests).
        void Reset();

        // The input engine code reads as a global.
        [[nodiscard]] static Input& Current();
        // @warning A null input puts back a fresh default one.
        static void SetCurrent(std::shared_ptr<Input> input);

    private:
        // Raw state as the events arrive.
        glm::vec2 _rawPosition{0.0f};
        glm::vec2 _rawPressPosition{0.0f};
        glm::vec2 _rawReleasePosition{0.0f};
        bool _rawHeld = false;
        bool _pendingDown = false;
        bool _pendingUp = false;
        // Latched frame state.
        glm::vec2 _position{0.0f};
        glm::vec2 _pressPosition{0.0f};
        glm::vec2 _releasePosition{0.0f};
        glm::vec2 _delta{0.0f};
        bool _down = false;
        bool _up = false;
        bool _held = false;
        bool _claimed = false;
    };
}
