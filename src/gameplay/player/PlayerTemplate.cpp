// The player's spawn step.
#include "gameplay/player/PlayerTemplate.h"

#include "engine/core/Log.h"
#include "gameplay/player/PlayerAttackedTag.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/FOV.h"

namespace Modules::Vardok::Player::EntityTemplates
{
    namespace
    {
        // The sentinel no table row uses: the first recalculation always changes the level.
        constexpr int SpawnLevel = -100;
    }

    // Attaches the player's components once the base spawn step has run, taking the weapon and
    // level tables from _playerConfig. A missing config is carried on as null tables, so every
    // component is still attached and the entity has its full set. The level stored here is a
    // placeholder that LevelChanger replaces after picking up the recalculation signal.
    void PlayerTemplate::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        ViewElement::OnSpawn(entity, world);
        if (!_playerConfig)
            Engine::Log::Error("PlayerTemplate on \"" + Owner().Name() + "\": no \"_playerConfig\" (PlayerConfig); the player has no weapon or level table");
        const auto weaponConfig = _playerConfig ? _playerConfig->WeaponConfig : nullptr;
        const auto progressionConfig = _playerConfig ? _playerConfig->ProgressionConfig : nullptr;

        world.Get<Vardok::Components::DestructibleTag>(entity);
        world.Get<Components::Player>(entity) = {_fov, _animator};
        world.Get<Components::PlayerAttackedTag>(entity);
        if (Unit::SceneComponents::UnitAnimator* animator = _animator.Get())
            animator->Init(entity, world, weaponConfig);
        else
            Engine::Log::Error("PlayerTemplate on \"" + Owner().Name() + "\": no \"_animator\" (UnitAnimator); the player cannot strike");
        // PointsHolderDestructor looks up this table when the player is killed; a null table makes
        // the kill pay 0.
        world.Get<Unit::Components::Unit>(entity).ProgressionConfig = progressionConfig;
        // Points, level, progress, scale, visual and bus flag, in that order. The scale begins as
        // the object's own x scale and is overwritten with the table row's scale at the first
        // level change.
        world.Get<Progression::Components::Progression>(entity) = {
            progressionConfig ? progressionConfig->StartPoints : 0.0f, SpawnLevel, 0.0f, GetTransform().LocalScale.x, _visual, false};
        // LevelChanger's filter requires this signal beside Player and Progression; without it the
        // level would stay at -100.
        world.Get<Progression::Components::RecalculateLevelSignal>(entity);
        world.Get<Weapon::Components::FOV>(entity) = {_fov, weaponConfig};
        world.Get<Vardok::Components::DestroyFullTag>(entity);
    }
}
