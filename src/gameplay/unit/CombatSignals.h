// One-frame signals that report combat outcomes.
#pragma once

namespace Modules::Vardok::Unit::Components
{
    // The unit's strike has been found to fail (something in its zone is of a higher level).
    struct FailedSignal
    {
    };

    // The unit has just crushed something by touch.
    struct StompedSignal
    {
    };
}

namespace Modules::Vardok::UI::Components
{
    // The player has killed a unit: one entity carrying only this signal per kill.
    struct PlayerHittedSignal
    {
    };
}
