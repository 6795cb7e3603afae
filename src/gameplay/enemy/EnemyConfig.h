// Tuning shared by every enemy: colour variants, base agent values, when enemies leave each
// other alone or turn on the player, and their attack-zone and level tables.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "gameplay/progression/ProgressionConfig.h"
#include "gameplay/unit/EnemyColor.h"
#include "gameplay/weapon/WeaponConfig.h"

namespace Modules::Vardok::Enemy::Data
{
    class EnemyConfig final : public Engine::ConfigAsset
    {
    public:
        std::vector<EnemyColor> EnemyColors;  // one drawn at random per spawned enemy
        float MoveSpeed = 3.5f;
        float MoveAcceleration = 8.0f;
        float RotationSpeed = 120.0f;
        // With this many enemies or fewer left, enemies stop choosing each other.
        int NumberToIgnoreOtherAI = 2;
        // An enemy at least as strong as the player and this close switches to the player.
        float DistanceToAgroOnPlayer = 6.0f;
        std::shared_ptr<Weapon::Data::WeaponConfig> WeaponConfig;
        std::shared_ptr<Progression::Data::ProgressionConfig> ProgressionConfig;

        // The attack-zone row of a level. @warning Without a WeaponConfig (logged when the
        // asset is read) every level reads a default row.
        [[nodiscard]] const Weapon::Data::FOVConfig& ConeByLevel(int level) const;

        void Fields(Engine::FieldVisitor& v);
    };
}
