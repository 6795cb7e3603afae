// The unit's attack zone and its table by level.
#pragma once

#include <memory>

#include "engine/scene/Ptr.h"
#include "gameplay/unit/UnitFwd.h"
#include "gameplay/weapon/WeaponConfig.h"

namespace Modules::Vardok::Weapon::Components
{
    struct FOV
    {
        Engine::Ptr<SceneComponents::FieldOfView> FieldOfView;
        std::shared_ptr<Data::WeaponConfig> Config;
    };
}
