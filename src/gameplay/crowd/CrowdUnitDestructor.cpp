// Death of a crowd unit.
#include "gameplay/crowd/CrowdUnitDestructor.h"

#include "gameplay/effects/Puddle.h"
#include "gameplay/unit/Player.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/unit/UnitAnimator.h"
#include "utils/vibro/Haptic.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Crowd::Systems
{
    // Works through crowd units that carry a DestroySignal, using the handles kept in CrowdUnit
    // for the effect, agent and animator. The marker is removed last, once those handles have been
    // used.
    void CrowdUnitDestructor::Run()
    {
        for (int i : *_unit)
        {
            // Taken by value, so it does not depend on component storage while entities and
            // components are added below.
            const Components::CrowdUnit crowd = _unit->Get1(i);
            const Ecs::Entity destroyer = _unit->Get2(i).Destroyer;
            // The destroyer may itself be gone by now, so it is checked for life before its
            // components are queried.
            if (destroyer.IsAlive() && destroyer.Has<Player::Components::Player>())
                VibroService::PlayHaptic(Engine::HapticKind::Soft);

            Unit::SceneComponents::UnitAnimator::PlayParticle(crowd.OnDeath);
            if (crowd.OnDeath)
            {
                // The effect is left to the puddle cleaner, and goes with the level in any case.
                const Ecs::Entity puddle = _world->NewEntity();
                _world->Get<LevelSpawner::LevelEntityTag>(puddle);
                // Stamped with the current game time, so the puddle's age counts from the death.
                _world->Get<Unit::Components::Puddle>(puddle).Time = _time->Time;
                ViewHub::ObjectView& view = _world->Get<ViewHub::ObjectView>(puddle);
                view.SceneObject = crowd.OnDeath->Owner().Self();
                view.Transform = &crowd.OnDeath->GetTransform();
            }

            if (crowd.Agent)
                crowd.Agent->SetEnabled(false);
            if (crowd.Animator)
                crowd.Animator->SetEnabled(false);
            // Without CrowdUnit the entity leaves the filters that steer and animate the crowd,
            // and this one too.
            _unit->GetEntity(i).Del<Components::CrowdUnit>();
        }
    }
}
