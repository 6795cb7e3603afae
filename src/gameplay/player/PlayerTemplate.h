// The player's view element: binds the character to its entity with everything the player
// needs to move, strike, level up and be destroyed.
// Authored fields: "_components" (view components), "_playerConfig", "_fov", "_animator", "_visual".
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "gameplay/player/PlayerConfig.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FieldOfView.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Player::EntityTemplates
{
    class PlayerTemplate final : public ViewHub::ViewElement
    {
    public:
        std::shared_ptr<Data::PlayerConfig> _playerConfig;
        Engine::Ptr<Weapon::SceneComponents::FieldOfView> _fov;
        Engine::Ptr<Unit::SceneComponents::UnitAnimator> _animator;
        Engine::Ptr<Engine::GameObject> _visual;  // the model, scaled with the level

        // Starts disarmed (PlayerAttackedTag) at level -100 with a recalculation pending, so
        // the level changer sets the real level, scale and attack zone in its next run.
        // @warning A missing "_playerConfig" is logged; the player then has no tables.
        void OnSpawn(Ecs::Entity entity, Ecs::World& world) override;

        void Fields(Engine::FieldVisitor& v)
        {
            ViewElement::Fields(v);
            v.Field("_playerConfig", _playerConfig);
            v.Field("_fov", _fov);
            v.Field("_animator", _animator);
            v.Field("_visual", _visual);
        }
        [[nodiscard]] const char* TypeName() const override { return "PlayerTemplate"; }
    };
}
