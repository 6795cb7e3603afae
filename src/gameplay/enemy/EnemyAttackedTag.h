// The enemies' attack marker: the target is released once the cool-down is over. Not the
// weapon's AttackedTag, which marks a landed strike.
#pragma once

namespace Modules::Vardok::Enemy::Components
{
    // Also put on every new enemy, so that its first attack pass frees it.
    struct AttackedTag
    {
    };
}
