// The gameplay module's provider: holds the game's tuning and builds "VardokGame", every
// gameplay system in one fixed order, plus the eight one-frame types on the end-frame group.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::Joystick
{
    class JoystickConfig;
}
namespace Modules::Vardok::Player::Data
{
    class PlayerConfig;
}
namespace Modules::Vardok::Enemy::Data
{
    class EnemyConfig;
}
namespace Modules::Vardok::Crowd::Data
{
    class CrowdConfig;
}
namespace Modules::Vardok::Progression::Data
{
    class DestructionPoints;
}
namespace Modules::Vardok::Feedback::Data
{
    class FeedbackConfig;
}

namespace Modules::Vardok
{
    class VardokProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        static constexpr const char* MissingContainerWarning =
            "<color=darkblue>Orvanel:</color> App container not initialized, resolved via init scene load\n"
            "LOOK AT: docs/architecture.md#game-modules-and-the-root";
        static constexpr float GroundHeight = 9.23f;
        // Game seconds between two `player_pose` trace events.
        static constexpr float PlayerPosePeriod = 0.5f;

        float _puddleAliveTime = 5.0f;
        std::shared_ptr<Joystick::JoystickConfig> _joystickConfig;
        std::shared_ptr<Player::Data::PlayerConfig> _playerConfig;
        std::shared_ptr<Enemy::Data::EnemyConfig> _enemyConfig;
        std::shared_ptr<Crowd::Data::CrowdConfig> _crowdConfig;
        std::shared_ptr<Progression::Data::DestructionPoints> _destructionPoints;
        // Sounds and effects of the game's events; without it the game plays on silently.
        std::shared_ptr<Feedback::Data::FeedbackConfig> _feedbackConfig;

        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                 Ecs::Systems& mainSystems) override;
        void Fields(Engine::FieldVisitor& v);

    private:
        // Names each tuning field left empty (the reader has said why), with what it costs.
        void ReportMissingReferences() const;
    };
}
