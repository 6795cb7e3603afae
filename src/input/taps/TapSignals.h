// Screen-wide pointer signals (each on an entity of its own) and the pointer signals that
// scene objects raise on their bound entities.
#pragma once

namespace Modules::UserInput
{
    // From the run of the press frame to the next run of the tap tracker.
    struct OnScreenTapDown
    {
    };
    // Every frame the primary button is down, the press frame included, the release excluded.
    struct OnScreenHold
    {
    };
    // From the run of the release frame to the next run of the tap tracker.
    struct OnScreenTapUp
    {
    };
    // A press on a scene object with a UPointerListener; one-frame.
    struct PointerDown
    {
    };
    // Declared for the same use as PointerDown; one-frame.
    struct PointerUp
    {
    };
    struct PointerClick
    {
    };
}
