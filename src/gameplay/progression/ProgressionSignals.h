// One-frame signals that drive level changes.
#pragma once

namespace Modules::Vardok::Progression::Components
{
    // The entity's points changed: its level must be recomputed this frame.
    struct RecalculateLevelSignal
    {
    };

    // The entity's level changed this frame (also on the first recalculation after spawn).
    struct LevelChangedSignal
    {
    };
}
