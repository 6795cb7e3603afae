// Latching of raw pointer events into per-frame states.
#include "engine/ui/Input.h"

namespace Engine
{
    // Raw events write only the raw and pending fields; BeginFrame copies them into the latched
    // fields that the getters read, then clears the pending flags so a press or release shows for
    // one frame. _rawHeld filters repeated presses and releases.
    void Input::Press(glm::vec2 position)
    {
        _rawPosition = position;
        if (_rawHeld)
            return;
        _rawHeld = true;
        _pendingDown = true;
        _rawPressPosition = position;
    }

    void Input::Move(glm::vec2 position) { _rawPosition = position; }

    void Input::Release(glm::vec2 position)
    {
        _rawPosition = position;
        if (!_rawHeld)
            return;
        _rawHeld = false;
        _pendingUp = true;
        _rawReleasePosition = position;
    }

    void Input::BeginFrame()
    {
        // A claimed gesture ends with the frame that latched its release.
        if (_up)
            _claimed = false;
        // Must come before _position is overwritten: moving from x 100 to 130 gives 30.
        _delta = _rawPosition - _position;
        _position = _rawPosition;
        _down = _pendingDown;
        _up = _pendingUp;
        _held = _rawHeld;
        // Without a new press the earlier position stays, so it can still be read while the
        // pointer is held or after release.
        if (_down)
            _pressPosition = _rawPressPosition;
        if (_up)
            _releasePosition = _rawReleasePosition;
        _pendingDown = false;
        _pendingUp = false;
    }

    void Input::Reset() { *this = Input(); }

    namespace
    {
        std::shared_ptr<Input>& CurrentSlot()
        {
            static std::shared_ptr<Input> input = std::make_shared<Input>();
            return input;
        }
    }

    Input& Input::Current() { return *CurrentSlot(); }

    void Input::SetCurrent(std::shared_ptr<Input> input)
    {
        // The slot is never left null, because Current() dereferences it unchecked.
        CurrentSlot() = input ? std::move(input) : std::make_shared<Input>();
    }
}
