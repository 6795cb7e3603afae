// The enemy spawn step: agent values, animator binding, colour variant and components.
#include "gameplay/enemy/EnemyTemplate.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/enemy/EnemyAttackedTag.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Enemy.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/weapon/FOV.h"

namespace Modules::Vardok::Enemy::EntityTemplates
{
    namespace
    {
        // Turns a placed enemy template into a playing entity. OnSpawn reports unset references in
        // one message, passes the config's values to the agent and animator, lets ApplyColor dress
        // the enemy in a random variant, and then fills the entity's components from the result.
        // Missing parts are tolerated throughout: each is skipped or replaced by a default, so a
        // half-authored template still yields an entity.
        std::string MissingReferences(const EnemyTemplate& t)
        {
            std::string missing;
            const auto add = [&missing](bool present, const char* field) {
                // Quotes each name and puts a comma before all but the first, so a missing agent
                // and zone read "_agent", "_fov".
                if (!present)
                    missing += missing.empty() ? std::string("\"") + field + "\"" : std::string(", \"") + field + "\"";
            };
            add(t._enemyConfig != nullptr, "_enemyConfig");
            add(static_cast<bool>(t._agent), "_agent");
            add(static_cast<bool>(t._fov), "_fov");
            add(static_cast<bool>(t._animator), "_animator");
            add(static_cast<bool>(t._vfxRoot), "_vfxRoot");
            add(static_cast<bool>(t._renderer), "_renderer");
            add(static_cast<bool>(t.UI), "UI");
            add(static_cast<bool>(t._visual), "_visual");
            return missing;
        }
    }

    void EnemyTemplate::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        ViewElement::OnSpawn(entity, world);
        if (const std::string missing = MissingReferences(*this); !missing.empty())
            Engine::Log::Error("EnemyTemplate on \"" + Owner().Name() + "\": no " + missing + "; the enemy spawns without them");
        // Stands in for a missing config: its colour list is empty and its tables are null, so the
        // colour step is skipped and points start at 0.
        static const Data::EnemyConfig defaults;
        const Data::EnemyConfig& config = _enemyConfig ? *_enemyConfig : defaults;

        if (_agent)
        {
            _agent->Speed = config.MoveSpeed;
            _agent->Acceleration = config.MoveAcceleration;
            _agent->AngularSpeed = config.RotationSpeed;
        }
        if (_animator)
            _animator->Init(entity, world, config.WeaponConfig);
        // Must come before the components are filled, because the Enemy component below receives
        // the _enemyColor chosen here; the check also keeps ApplyColor from indexing an empty
        // list.
        if (!config.EnemyColors.empty())
            ApplyColor(config);

        // The chase pass drops a target that lacks this tag, so without it other enemies could not
        // keep this one as their target.
        world.Get<Vardok::Components::DestructibleTag>(entity);
        world.Get<Components::Enemy>(entity) = {_agent, _fov, _animator, _enemyColor};
        // Set without a WaitTimer, so the release pass can match the enemy as soon as it carries
        // no IgnoreTag; until then the tag keeps it out of the chase.
        world.Get<Components::AttackedTag>(entity);
        world.Get<Unit::Components::Unit>(entity).ProgressionConfig = config.ProgressionConfig;
        const float startPoints = config.ProgressionConfig ? config.ProgressionConfig->StartPoints : 0.0f;
        // Points set through SetCustomStartPoints win over the config's, so they have to be set
        // before the spawn, as the wave tracker does. The scale is the root's own x at this
        // moment.
        world.Get<Progression::Components::Progression>(entity) = {
            _customStartPoints != NoCustomStartPoints ? _customStartPoints : startPoints,
            -100,
            0.0f,
            GetTransform().LocalScale.x,
            _visual,
            false};
        world.Get<Progression::Components::RecalculateLevelSignal>(entity);
        world.Get<LevelSpawner::LevelEntityTag>(entity);
        world.Get<Weapon::Components::FOV>(entity) = {_fov, config.WeaponConfig};
        world.Get<Vardok::Components::DestroyFullTag>(entity);
    }

    // Draws one variant and applies its material, effects and UI colour. The list must not be
    // empty, which OnSpawn checks. Each part is optional: a variant without a material leaves the
    // renderer as it was, and a failed effect copy falls back separately, so a new death effect
    // can go with the template's own puddle.
    void EnemyTemplate::ApplyColor(const Data::EnemyConfig& config)
    {
        const int index = Engine::Random::Range(0, static_cast<int>(config.EnemyColors.size()));
        _enemyColor = config.EnemyColors[static_cast<std::size_t>(index)];
        if (_renderer && _enemyColor->Material)
            _renderer->SetSharedMaterial(_enemyColor->Material);
        Engine::Ptr<Engine::ParticleSystem> death = CopyEffect(_enemyColor->DeathParticle, "DeathParticle");
        Engine::Ptr<Engine::ParticleSystem> puddle = CopyEffect(_enemyColor->PuddleParticle, "PuddleParticle");
        if (_animator)
            // An effect that could not be copied leaves the template's own one in place.
            _animator->InitDeathParticle(death ? death : _animator->_death, puddle ? puddle : _animator->_puddle);
        if (UI)
            UI->SetColor(*_enemyColor);
    }

    // Instantiates a variant's effect under the effects root, or under the enemy itself when there
    // is none, and returns the particle system found in the copy. An empty result tells ApplyColor
    // to keep the template's effect; both ways of failing are logged with the field's name.
    Engine::Ptr<Engine::ParticleSystem> EnemyTemplate::CopyEffect(const std::shared_ptr<Engine::ObjectTemplate>& effect,
                                                                  const char* field)
    {
        const std::string where = "EnemyTemplate on \"" + Owner().Name() + "\": colour variant's \"" + field + "\"";
        if (!effect)
        {
            Engine::Log::Error(where + " is missing; the template's own effect is kept");
            return {};
        }
        Engine::Transform& parent = _vfxRoot ? _vfxRoot->GetTransform() : GetTransform();
        const Engine::Ptr<Engine::GameObject> copy = Engine::AssetDatabase::Current().Instantiate(effect, parent);
        auto* particle = copy ? copy->GetComponentInChildren<Engine::ParticleSystem>(true) : nullptr;
        if (!particle)
        {
            // Also reached when the instantiation itself gave nothing, which is why the copy is
            // tested before it is destroyed.
            Engine::Log::Error(where + " (" + effect->Path() + ") holds no ParticleSystem; the template's own effect is kept");
            // A copy without a particle system would otherwise stay attached to the enemy with
            // nothing using it.
            if (copy)
                Engine::Destroy(copy);
            return {};
        }
        return Engine::PtrOf(particle);
    }

    // The quoted keys are the names the asset data uses, so renaming a member here must leave its
    // key as it is or existing templates lose the reference.
    void EnemyTemplate::Fields(Engine::FieldVisitor& v)
    {
        ViewElement::Fields(v);
        v.Field("_enemyConfig", _enemyConfig);
        v.Field("_agent", _agent);
        v.Field("_fov", _fov);
        v.Field("_animator", _animator);
        v.Field("_vfxRoot", _vfxRoot);
        v.Field("_renderer", _renderer);
        v.Field("UI", UI);
        v.Field("_visual", _visual);
    }
}
