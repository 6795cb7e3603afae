// The crowd unit's template: binds its object to an entity and makes it a level-0,
// destructible crowd unit whose agent moves at the crowd's tuning.
//
// Authored fields: "_components" (view components, as on any ViewElement), "_agent",
// "_animator", "_onDeath" (paths inside the template) and "_crowdConfig" (asset path).
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Crowd::EntityTemplates
{
    class CrowdUnitTemplate final : public ViewHub::ViewElement
    {
    public:
        Engine::Ptr<Engine::NavMeshAgent> _agent;
        std::shared_ptr<Data::CrowdConfig> _crowdConfig;
        Engine::Ptr<Engine::Animator> _animator;
        Engine::Ptr<Engine::ParticleSystem> _onDeath;

        // The base binding, the agent's speeds from the config, then CrowdUnit,
        // DestructibleTag, LevelEntityTag, Progression (level 0) and DestroyFullTag.
        // @warning Without an agent or a config the unit stands still (logged).
        void OnSpawn(Ecs::Entity entity, Ecs::World& world) override;

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "CrowdUnitTemplate"; }
    };
}
