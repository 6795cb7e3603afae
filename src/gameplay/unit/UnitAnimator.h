// Drives a fighting unit's animator, plays its effects and times its strike with tween
// sequences. Gameplay systems reach the unit's animation only through this component.
//
// Authored fields: "_animator", "_config", "_hit", "_block", "_death", "_puddle", "_hole",
// "_teleport" (paths inside the unit's template, and the config's asset path).
#pragma once

#include <memory>

#include "ecs/Entity.h"
#include "ecs/World.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "gameplay/unit/AnimatorConfig.h"
#include "gameplay/weapon/WeaponConfig.h"

namespace Engine
{
    class FieldVisitor;
}

namespace Modules::Vardok::Unit::SceneComponents
{
    class UnitAnimator final : public Engine::Component
    {
    public:
        // The arrival of a later wave's unit, in seconds from its start: the hole opens, the
        // teleport effect plays, the unit is in play, the hole has closed.
        static constexpr float HoleOpenTime = 0.4f;
        static constexpr float TeleportEffectStart = 0.5f;
        static constexpr float ArrivalTime = 1.1f;
        static constexpr float TeleportLength = 1.8f;

        Engine::Ptr<Engine::Animator> _animator;
        std::shared_ptr<Data::AnimatorConfig> _config;
        Engine::Ptr<Engine::ParticleSystem> _hit;
        Engine::Ptr<Engine::ParticleSystem> _block;
        Engine::Ptr<Engine::ParticleSystem> _death;
        Engine::Ptr<Engine::ParticleSystem> _puddle;
        Engine::Ptr<Engine::GameObject> _hole;
        Engine::Ptr<Engine::ParticleSystem> _teleport;

        // Binds the animator to its unit; called by the unit templates at spawn.
        // @warning Call before any other operation; without a config every call does nothing.
        void Init(Ecs::Entity owner, Ecs::World& world, std::shared_ptr<Weapon::Data::WeaponConfig> weaponConfig);
        // Replaces the death and puddle effects (the enemies' colour variants).
        void InitDeathParticle(Engine::Ptr<Engine::ParticleSystem> death, Engine::Ptr<Engine::ParticleSystem> puddle);

        // (HitSetup + HitFinish lengths) x PercentOfOriginalSpeed: the strike's own length.
        [[nodiscard]] float AttackSetupTime() const;

        // The strike: holds the hit flag for AdditionalAttackWaitTime, then the finish; at its
        // end plays the hit effect and puts the weapon AttackedTag on the owner.
        void Attack();
        // The block effect and the failed trigger, 0.01-0.2 s before the strike lands.
        void AttackFailed();
        // One second of stomp pose; ignored while a stomp runs.
        void Stomp();
        void MovementStart();
        void MovementStop();
        void Win();
        // Death and puddle effects, and a puddle entity that the puddle cleaner removes; the
        // death effect is left with the level until it has played out.
        // @warning The unit must have a puddle effect (logged and skipped otherwise).
        void Death();
        // Freezes the pose.
        void Stop();
        // The arrival of a unit of a later wave through this animator's hole and teleport effect,
        // both left where the unit arrives until the arrival is over.
        void Teleport(Engine::GameObject& unitObject, Ecs::Entity unitEntity);

        // Moves the effect to the scene root (it stays where it is) and plays it; a missing
        // effect does nothing.
        static void PlayParticle(const Engine::Ptr<Engine::ParticleSystem>& particle);

        [[nodiscard]] bool IsMoving() const { return _isMoving; }
        [[nodiscard]] bool IsStomping() const { return _isStomp; }
        [[nodiscard]] Ecs::Entity OwnerEntity() const { return _owner; }

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "UnitAnimator"; }

    private:
        [[nodiscard]] float FinishTime() const;
        [[nodiscard]] float WaitTime() const;
        void SetMovement(float value);

        Ecs::Entity _owner;
        std::shared_ptr<Weapon::Data::WeaponConfig> _weaponConfig;
        int _winAnimKeyHash = 0;
        int _movementAnimKeyHash = 0;
        int _hitAnimKeyHash = 0;
        int _hitFailedAnimKeyHash = 0;
        bool _isMoving = false;
        bool _isStomp = false;
        Ecs::World* _world = nullptr;
    };
}
