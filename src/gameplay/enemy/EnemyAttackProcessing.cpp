// The chase pass (path, facing, drop countdown, strike) and the release pass.
#include "gameplay/enemy/EnemyAttackProcessing.h"

#include "engine/scene/Transform.h"
#include "gameplay/enemy/RemoveTarget.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/WeaponSignals.h"

namespace Modules::Vardok::Enemy::Systems
{
    // Moves enemies through an attack cycle whose state lives in their components. ChasePass
    // steers an enemy with a Targeted and, on a strike, adds AttackedTag and a WaitTimer, which
    // takes it out of the chase filter. ReleasePass picks it up when the timer is gone, clears
    // both tag and target and lets the agent move again. Outside play and the failed round neither
    // pass runs.
    void EnemyAttackProcessing::Run()
    {
        if (_gameplay->IsEmpty() && _roundFailed->IsEmpty())
            return;
        ChasePass();
        ReleasePass();
    }

    void EnemyAttackProcessing::ChasePass()
    {
        for (int i : *_targeted)
        {
            const Ecs::Entity enemy = _targeted->GetEntity(i);
            const Components::Targeted& targeted = _targeted->Get2(i);
            const Ecs::Entity target = targeted.TargetEntity;
            if (!target.Has<Vardok::Components::DestructibleTag>() || !targeted.Target)
            {
                // One lost target per frame: the enemies after this one wait for the next frame.
                enemy.Del<Components::Targeted>();
                // Leaves this pass only; Run still goes on to ReleasePass.
                return;
            }
            const Components::Enemy& unit = _targeted->Get1(i);
            const glm::vec3 goal = targeted.Target->GetTransform().Position();
            if (Engine::NavMeshAgent* agent = unit.Agent.Get())
            {
                agent->SetDestination(goal);
                if (agent->RemainingDistanceAtMost(agent->StoppingDistance))
                {
                    const ViewHub::ObjectView& view = _targeted->Get3(i);
                    if (view.SceneObject)
                    {
                        const glm::vec3 position = view.Transform->Position();
                        // The zero height keeps the turn level, so a target standing higher or
                        // lower does not tilt the enemy.
                        view.Transform->SetRotation(Engine::LookRotation({goal.x - position.x, 0.0f, goal.z - position.z}));
                    }
                    // The check keeps a running countdown from being reset to DropAfter on each
                    // frame spent near the target.
                    if (!enemy.Has<Components::RemoveTarget>())
                        enemy.Get<Components::RemoveTarget>().RemainingTime = DropAfter;
                }
            }
            // The strike does not wait for the path: a target inside the zone is hit at once,
            // once per listing of it.
            const auto& refs = _targeted->Get4(i).Refs;
            if (!refs)
                continue;
            for (const Engine::Ptr<ViewHub::EntityRef>& ref : *refs)
            {
                if (!ref || ref->Entity != target)
                    continue;
                // An AttackSetupTime of 0.5 gives a cool-down of 0.86 seconds; without an animator
                // the margin alone remains, 0.36.
                _attackTime = (unit.Animator ? unit.Animator->AttackSetupTime() : 0.0f) + CoolDownMargin;
                if (unit.Animator)
                    unit.Animator->Attack();
                // The agent stays stopped through the cool-down, until ReleasePass starts it
                // again.
                if (unit.Agent)
                    unit.Agent->SetStopped(true);
                enemy.Get<Weapon::Components::StartAttackSignal>();
                enemy.Get<Components::AttackedTag>();
                // While this timer exists, ReleasePass, which runs right after this pass, does not
                // match the enemy; without it the attack would be released in the same frame.
                enemy.Get<Utils::WaitTimer>().RemainingTime = _attackTime;
            }
        }
    }

    void EnemyAttackProcessing::ReleasePass()
    {
        for (int i : *_readyToFight)
        {
            const Ecs::Entity enemy = _readyToFight->GetEntity(i);
            enemy.Del<Components::AttackedTag>();
            enemy.Del<Components::Targeted>();
            if (const Components::Enemy& unit = _readyToFight->Get1(i); unit.Agent)
                unit.Agent->SetStopped(false);
        }
    }
}
