// The unit animator: animator parameters, strike, stomp and teleport sequences, effects.
#include "gameplay/unit/UnitAnimator.h"

#include "engine/anim/AnimatorHash.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "gameplay/effects/LeftEffect.h"
#include "gameplay/effects/Puddle.h"
#include "gameplay/progression/DestructionTags.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Unit::SceneComponents
{
    // Turns gameplay calls into animator parameters, particle effects and tween sequences timed
    // from the config. Init has to run first, because it stores the owner and world and hashes the
    // parameter names that later calls pass to the animator. Movement and stomp share _isMoving
    // and _isStomp, so a stomp holds its pose and then returns to whatever movement state applies
    // by then. Attack ends by tagging the owner entity, which hands the strike over to
    // WeaponAttackedProcessing. Sequence callbacks hold a Ptr to this component and test it, since
    // the unit can go while a sequence is running.
    void UnitAnimator::Init(Ecs::Entity owner, Ecs::World& world, std::shared_ptr<Weapon::Data::WeaponConfig> weaponConfig)
    {
        _owner = owner;
        _world = &world;
        _weaponConfig = std::move(weaponConfig);
        if (!_config)
        {
            Engine::Log::Error("UnitAnimator on \"" + Owner().Name() + "\": no \"_config\" (AnimatorConfig); the unit will not animate");
            return;
        }
        _winAnimKeyHash = Engine::AnimatorHash(_config->WinAnimKey);
        _movementAnimKeyHash = Engine::AnimatorHash(_config->MovementAnimKey);
        _hitAnimKeyHash = Engine::AnimatorHash(_config->HitAnimKey);
        _hitFailedAnimKeyHash = Engine::AnimatorHash(_config->HitFailedAnimKey);
    }

    // Both effects are replaced together, even by empty pointers. An empty puddle makes Death log
    // an error and leave no puddle entity.
    void UnitAnimator::InitDeathParticle(Engine::Ptr<Engine::ParticleSystem> death, Engine::Ptr<Engine::ParticleSystem> puddle)
    {
        _death = std::move(death);
        _puddle = std::move(puddle);
    }

    // With lengths of 0.4 and 0.6 and a PercentOfOriginalSpeed of 0.5, the result is (0.4 + 0.6) x
    // 0.5 = 0.5. The factor multiplies time, so a smaller value means a shorter strike. Without a
    // config the result is 0.
    float UnitAnimator::AttackSetupTime() const
    {
        if (!_config)
            return 0.0f;
        return (_config->HitSetup.Length() + _config->HitFinish.Length()) * _config->PercentOfOriginalSpeed;
    }

    // Scaled by the same factor as AttackSetupTime, but covering the finish alone: Attack waits
    // this long after the hit flag drops.
    float UnitAnimator::FinishTime() const { return _config ? _config->HitFinish.Length() * _config->PercentOfOriginalSpeed : 0.0f; }

    float UnitAnimator::WaitTime() const { return _weaponConfig ? _weaponConfig->AdditionalAttackWaitTime : 0.0f; }

    void UnitAnimator::SetMovement(float value)
    {
        if (_animator)
            _animator->SetFloat(_movementAnimKeyHash, value);
    }

    // The strike lands WaitTime + FinishTime after the start. With a wait of 0.5 and a finish of
    // 0.3, the hit flag is set at 0, cleared at 0.5, and the hit effect and tag come at 0.8.
    // AttackFailed computes its moment from the same sum, so a change to these intervals has to be
    // made there too.
    void UnitAnimator::Attack()
    {
        Engine::Ptr<UnitAnimator> self = Engine::PtrOf(this);
        const Ecs::Entity owner = _owner;
        // The sequence dies with this component; the landing mark goes to the entity whatever
        // happened to the unit meanwhile.
        Engine::Tweens::Current()
            .NewSequence()
            .SetTarget(*this)
            .AppendCallback([self] {
                if (self && self->_animator)
                    self->_animator->SetBool(self->_hitAnimKeyHash, true);
            })
            .AppendInterval(WaitTime())
            .AppendCallback([self] {
                if (self && self->_animator)
                    self->_animator->SetBool(self->_hitAnimKeyHash, false);
            })
            .AppendInterval(FinishTime())
            .OnComplete([self, owner] {
                if (self && self->_hit)
                    self->_hit->Play();
                // Get adds the tag if the entity lacks it, and the tag is what makes the strike
                // count. The entity can die before the swing ends, hence the check.
                if (owner.IsAlive())
                    owner.Get<Weapon::Components::AttackedTag>();
            });
    }

    void UnitAnimator::AttackFailed()
    {
        // With a landing time of 0.8 the block shows somewhere between 0.6 and 0.79, so it is seen
        // before the strike would land.
        const float early = Engine::Random::Range(0.01f, 0.2f);
        Engine::Ptr<UnitAnimator> self = Engine::PtrOf(this);
        Engine::Tweens::Current()
            .DelayedCall(
                WaitTime() + FinishTime() - early,
                [self] {
                    if (!self)
                        return;
                    if (self->_block)
                        self->_block->Play();
                    if (self->_animator)
                        self->_animator->SetTrigger(self->_hitFailedAnimKeyHash);
                },
                true)
            .SetTarget(*this);
    }

    void UnitAnimator::Stomp()
    {
        // The config check here covers the callbacks below, which read _config without testing it
        // again.
        if (_isStomp || !_config)
            return;
        Engine::Ptr<UnitAnimator> self = Engine::PtrOf(this);
        Engine::Tweens::Current()
            .NewSequence()
            .SetTarget(*this)
            .OnStart([self] {
                if (self)
                    self->_isStomp = true;
            })
            .AppendCallback([self] {
                if (self)
                    self->SetMovement(self->_config->MovementStompThreshold);
            })
            .AppendInterval(1.0f)
            .AppendCallback([self] {
                // MovementStart and MovementStop only record _isMoving during a stomp, so the pose
                // to return to is chosen now, not when the stomp began. A unit that stopped
                // halfway through goes to the stop threshold.
                if (self)
                    self->SetMovement(self->_isMoving ? self->_config->MovementStartThreshold : self->_config->MovementStopThreshold);
            })
            .OnComplete([self] {
                if (self)
                    self->_isStomp = false;
            });
    }

    void UnitAnimator::MovementStart()
    {
        // Repeated calls return here, so the animator parameter is written only on a change of
        // state.
        if (_isMoving)
            return;
        _isMoving = true;
        // During a stomp the flag alone changes; writing the parameter would cut the stomp pose
        // short. Stomp applies the new state when its second is over.
        if (!_isStomp && _config)
            SetMovement(_config->MovementStartThreshold);
    }

    void UnitAnimator::MovementStop()
    {
        if (!_isMoving)
            return;
        _isMoving = false;
        if (!_isStomp && _config)
            SetMovement(_config->MovementStopThreshold);
    }

    void UnitAnimator::Win()
    {
        if (_animator)
            _animator->SetBool(_winAnimKeyHash, true);
    }

    void UnitAnimator::Stop()
    {
        if (_animator)
            _animator->SetEnabled(false);
    }

    void UnitAnimator::PlayParticle(const Engine::Ptr<Engine::ParticleSystem>& particle)
    {
        if (!particle)
            return;
        // Detaching comes first so that the effect no longer hangs under the unit and can play on
        // after the unit's object is removed.
        particle->DetachToRoot();
        particle->Play();
    }

    void UnitAnimator::Death()
    {
        if (_world)
            PlayLeftEffect(*_world, _death);
        else
            PlayParticle(_death);
        // Played before the check below, so a puddle effect still shows when the world is missing;
        // only the entity that tracks it is skipped.
        PlayParticle(_puddle);
        if (!_puddle || !_world)
        {
            Engine::Log::Error("UnitAnimator on \"" + Owner().Name() + "\": Death needs a \"_puddle\" effect and Init; no puddle is left");
            return;
        }
        const Ecs::Entity puddle = _world->NewEntity();
        _world->Get<LevelSpawner::LevelEntityTag>(puddle);
        _world->Get<Components::Puddle>(puddle).Time = Engine::Clock::Current().Time();
        ViewHub::ObjectView& view = _world->Get<ViewHub::ObjectView>(puddle);
        // The entity points at the effect's own object, which PlayParticle has already moved to
        // the root, and not at the unit that is dying.
        view.SceneObject = _puddle->Owner().Self();
        view.Transform = &_puddle->GetTransform();
    }

    // Timeline in seconds: the hole opens from 0 to 0.4, the effect plays at 0.5, IgnoreTag goes
    // at 1.1, and the hole closes from 1.1 to 1.8. The unit itself appears at 0.2 and grows for
    // 0.9, so it reaches full size at 1.1, just as it comes into play. Changing one of these
    // literals or constants means checking the others.
    void UnitAnimator::Teleport(Engine::GameObject& unitObject, Ecs::Entity unitEntity)
    {
        Engine::Ptr<UnitAnimator> self = Engine::PtrOf(this);
        Engine::Ptr<Engine::GameObject> unit = unitObject.Self();
        Engine::Tweens& tweens = Engine::Tweens::Current();
        Engine::Sequence sequence = tweens.NewSequence();
        sequence.SetTarget(*this).OnStart([self, unit] {
            if (!self || !unit)
                return;
            // The hole and the effect stay where the unit arrives instead of following it,
            // and go when the arrival is over (or with the level).
            Engine::Transform* parent = unit->GetTransform().Parent();
            if (self->_hole)
            {
                self->_hole->GetTransform().SetParent(parent, true);
                if (self->_world)
                    LeaveWithLevel(*self->_world, *self->_hole, TeleportLength);
            }
            if (self->_teleport)
            {
                self->_teleport->GetTransform().SetParent(parent, true);
                if (self->_world)
                    LeaveWithLevel(*self->_world, self->_teleport->Owner(), TeleportEffectStart + PlayLength(*self->_teleport));
            }
            Engine::Tweens::Current().DelayedCall(
                0.2f,
                [unit] {
                    if (!unit)
                        return;
                    unit->SetActive(true);
                    Engine::Transform& transform = unit->GetTransform();
                    // The full scale is read before the tween starts from zero; it is the size the
                    // unit grows back to.
                    const glm::vec3 scale = transform.LocalScale;
                    Engine::Tweens::Current().Scale(transform, scale, 0.9f).From(glm::vec3(0.0f));
                },
                true);
        });
        // Without a hole an equal interval takes its place, so the later steps keep their times.
        if (_hole)
            sequence.Append(tweens.Scale(_hole->GetTransform(), glm::vec3(3.2f, 1.0f, 3.2f), HoleOpenTime));
        else
            sequence.AppendInterval(HoleOpenTime);
        sequence.AppendInterval(TeleportEffectStart - HoleOpenTime)
            .AppendCallback([self] {
                if (self && self->_teleport)
                    self->_teleport->Play();
            })
            .AppendInterval(ArrivalTime - TeleportEffectStart)
            .AppendCallback([unitEntity] { unitEntity.Del<Vardok::Components::IgnoreTag>(); });
        if (_hole)
            sequence.Append(tweens.Scale(_hole->GetTransform(), glm::vec3(0.01f), TeleportLength - ArrivalTime));
    }

    void UnitAnimator::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_animator", _animator);
        v.Field("_config", _config);
        v.Field("_hit", _hit);
        v.Field("_block", _block);
        v.Field("_death", _death);
        v.Field("_puddle", _puddle);
        v.Field("_hole", _hole);
        v.Field("_teleport", _teleport);
    }
}
