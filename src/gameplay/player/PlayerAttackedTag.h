// The player has attacked since the stick was last moved: no new attack starts while it
// is present. Not a one-frame component.
#pragma once

namespace Modules::Vardok::Player::Components
{
    struct PlayerAttackedTag
    {
    };
}
