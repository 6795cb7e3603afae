// Spawn step of a crowd unit.
#include "gameplay/crowd/CrowdUnitTemplate.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/CrowdUnit.h"
#include "levels/spawner/LevelEntityTag.h"

namespace Modules::Vardok::Crowd::EntityTemplates
{
    // Turns a freshly bound entity into a crowd unit, using the references that Fields exposes to
    // authored data; these must be filled in before the spawn. A missing agent or config only logs
    // a warning, and the components are added all the same.
    void CrowdUnitTemplate::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        ViewElement::OnSpawn(entity, world);

        if (!_agent)
            Engine::Log::Warning("CrowdUnitTemplate on '" + Owner().Name() + "': \"_agent\" is not set; the unit cannot move");
        else if (!_crowdConfig)
            Engine::Log::Warning("CrowdUnitTemplate on '" + Owner().Name() + "': \"_crowdConfig\" is not set; the agent keeps its authored speeds");
        else
        {
            // These replace the speeds authored on the agent itself, so the config tunes the whole
            // crowd at once.
            _agent->Speed = _crowdConfig->MoveSpeed;
            _agent->Acceleration = _crowdConfig->MoveAcceleration;
            _agent->AngularSpeed = _crowdConfig->RotationSpeed;
        }

        // The crowd systems work from these handles and never need the template.
        world.Get<Components::CrowdUnit>(entity) = {_agent, _animator, _onDeath};
        world.Get<Vardok::Components::DestructibleTag>(entity);
        world.Get<LevelSpawner::LevelEntityTag>(entity);
        // A crowd unit never changes level: no Unit, no recalculation.
        Progression::Components::Progression& progression = world.Get<Progression::Components::Progression>(entity);
        // Cleared as a whole first, so no field keeps an earlier value.
        progression = {};
        progression.Level = 0;
        // Makes DestructorEffector shrink the unit on all axes instead of flattening its height.
        world.Get<Vardok::Components::DestroyFullTag>(entity);
    }

    void CrowdUnitTemplate::Fields(Engine::FieldVisitor& v)
    {
        ViewElement::Fields(v);
        v.Field("_agent", _agent);
        v.Field("_crowdConfig", _crowdConfig);
        v.Field("_animator", _animator);
        v.Field("_onDeath", _onDeath);
    }
}
