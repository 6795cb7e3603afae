// A unit's weapon table; declared with the weapon components, read by no system.
#pragma once

#include <memory>

#include "gameplay/weapon/WeaponConfig.h"

namespace Modules::Vardok::Weapon::Components
{
    struct Weapon
    {
        std::shared_ptr<Data::WeaponConfig> WeaponConfig;
    };
}
