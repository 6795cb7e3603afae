// The two steps of a strike as tags: started (one-frame) and landed (until resolved).
#pragma once

namespace Modules::Vardok::Weapon::Components
{
    // One-frame: the unit has just started a strike.
    struct StartAttackSignal
    {
    };

    // The unit's strike has landed and must be resolved (added by its UnitAnimator).
    // Not the enemies' AttackedTag, which marks a finished enemy attack.
    struct AttackedTag
    {
    };
}
