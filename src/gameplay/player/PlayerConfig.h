// The player's tuning: walking speed, its attack-zone table and its level table.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "gameplay/progression/ProgressionConfig.h"
#include "gameplay/weapon/WeaponConfig.h"

namespace Modules::Vardok::Player::Data
{
    class PlayerConfig final : public Engine::ConfigAsset
    {
    public:
        float Speed = 5.0f;  // world units per second at scale 1
        std::shared_ptr<Weapon::Data::WeaponConfig> WeaponConfig;
        std::shared_ptr<Progression::Data::ProgressionConfig> ProgressionConfig;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("Speed", Speed);
            v.Field("WeaponConfig", WeaponConfig);
            v.Field("ProgressionConfig", ProgressionConfig);
        }
    };
}
