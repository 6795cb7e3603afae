// The object template of an enemy: binds the enemy's scene object to its entity, gives the
// agent its base values, picks a colour variant and adds the enemy's components.
//
// Authored fields: "_components" (view components, as every view element), "_enemyConfig",
// "_agent", "_fov", "_animator", "_vfxRoot" (where the colour's effects are created),
// "_renderer" (the body that takes the colour's material), "UI" (the level label),
// "_visual" (the object scaled with the level).
#pragma once

#include <memory>
#include <optional>

#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/unit/EnemyColor.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FieldOfView.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Enemy::EntityTemplates
{
    class EnemyTemplate final : public ViewHub::ViewElement
    {
    public:
        // The start-points value that means "no spawner chose any".
        static constexpr float NoCustomStartPoints = -100.0f;

        std::shared_ptr<Data::EnemyConfig> _enemyConfig;
        Engine::Ptr<Engine::NavMeshAgent> _agent;
        Engine::Ptr<Weapon::SceneComponents::FieldOfView> _fov;
        Engine::Ptr<Unit::SceneComponents::UnitAnimator> _animator;
        Engine::Ptr<Engine::GameObject> _vfxRoot;
        Engine::Ptr<Engine::MeshRenderer> _renderer;
        Engine::Ptr<::Modules::Vardok::UI::SceneComponents::UnitProgressionUI> UI;
        Engine::Ptr<Engine::GameObject> _visual;

        // The enemy's spawn step (run by Spawn): base binding, agent values, animator, colour,
        // then DestructibleTag, Enemy, the enemy AttackedTag, Unit, Progression (level -100),
        // RecalculateLevelSignal, LevelEntityTag, FOV and DestroyFullTag, in that order.
        // Missing references are logged and their steps skipped.
        void OnSpawn(Ecs::Entity entity, Ecs::World& world) override;

        // Start points for the next spawn; NoCustomStartPoints gives the configured ones.
        void SetCustomStartPoints(float points) { _customStartPoints = points; }
        [[nodiscard]] const Engine::Ptr<Unit::SceneComponents::UnitAnimator>& Animator() const { return _animator; }

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "EnemyTemplate"; }

    private:
        void ApplyColor(const Data::EnemyConfig& config);
        [[nodiscard]] Engine::Ptr<Engine::ParticleSystem> CopyEffect(const std::shared_ptr<Engine::ObjectTemplate>& effect,
                                                                     const char* field);

        float _customStartPoints = NoCustomStartPoints;
        std::optional<Data::EnemyColor> _enemyColor;
    };
}
