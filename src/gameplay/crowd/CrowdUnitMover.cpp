// Wandering and fleeing of the crowd.
#include "gameplay/crowd/CrowdUnitMover.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

namespace Modules::Vardok::Crowd::Systems
{
    namespace
    {
        // A unit vector, or zero for a vector too short to have a direction.
        glm::vec3 Normalized(const glm::vec3& v)
        {
            const float length = glm::length(v);
            return length > 1e-5f ? v / length : glm::vec3(0.0f);
        }
    }

    CrowdUnitMover::CrowdUnitMover(std::shared_ptr<Data::CrowdConfig> crowdConfig, float checkDelta)
        : _crowdConfig(std::move(crowdConfig)), _checkDelta(checkDelta)
    {
        if (!_crowdConfig)
            Engine::Log::Error("CrowdUnitMover: no CrowdConfig; the crowd will not be steered");
    }

    void CrowdUnitMover::Run()
    {
        if (_time->Time - _lastChecked < _checkDelta || !_crowdConfig)
            return;
        _lastChecked = _time->Time;

        for (std::vector<float>& axis : _unitAxes)
            axis.clear();
        for (int u : *_units)
            if (const ViewHub::ObjectView& unit = _units->Get2(u); unit.SceneObject)
            {
                const glm::vec3 at = unit.Transform->Position();
                for (int a = 0; a < 3; ++a)
                    _unitAxes[a].push_back(at[a]);
            }
        _unitDistancesSq.resize(_unitAxes[0].size());
        for (int n : *_navmesh)
        {
            const Vardok::Components::NavMeshData& navmesh = _navmesh->Get1(n);
            for (int i : *_nonTargeted)
            {
                _nonTargeted->GetEntity(i).Get<Components::OnMove>().TargetedTime = _time->Time;
                if (const Engine::Ptr<Engine::NavMeshAgent>& agent = _nonTargeted->Get1(i).Agent)
                    agent->SetDestination(navmesh.GetRandomNavMeshLocation());
            }
            for (int i : *_targeted)
                Steer(navmesh, i);
        }
    }

    void CrowdUnitMover::Steer(const Vardok::Components::NavMeshData& navmesh, int crowdIndex)
    {
        const Engine::Ptr<Engine::NavMeshAgent>& agent = _targeted->Get1(crowdIndex).Agent;
        const ViewHub::ObjectView& view = _targeted->Get2(crowdIndex);
        Components::OnMove& move = _targeted->Get3(crowdIndex);
        if (!agent || !view.SceneObject)
            return;

        const float range = _crowdConfig->RunAwayRange;
        const glm::vec3 position = view.Transform->Position();
        _fleeTargets.clear();
        // Squared distances first, in a loop the compiler runs four units at a time; then
        // the few in range, in filter order.
        const float* x = _unitAxes[0].data();
        const float* y = _unitAxes[1].data();
        const float* z = _unitAxes[2].data();
        float* distancesSq = _unitDistancesSq.data();
        const std::size_t count = _unitDistancesSq.size();
        for (std::size_t u = 0; u < count; ++u)
        {
            const float dx = position.x - x[u];
            const float dy = position.y - y[u];
            const float dz = position.z - z[u];
            distancesSq[u] = dx * dx + dy * dy + dz * dz;
        }
        for (std::size_t u = 0; u < count; ++u)
            if (distancesSq[u] < range * range)
            {
                _direction = position - glm::vec3(x[u], y[u], z[u]);
                // The direction alone, as a point seen from the world origin.
                _fleeTargets.push_back(Normalized(_direction) * FleeDistance);
            }
        if (!_fleeTargets.empty())
        {
            // One destination after another in filter order, the last deciding; only the
            // searches that shape the final path are made.
            agent->SetDestinations(_fleeTargets);
            move.TargetedTime = _time->Time;
        }

        if (agent->RemainingDistanceAtMost(agent->StoppingDistance) || _time->Time - move.TargetedTime > _crowdConfig->ChangeTargetEverySec)
        {
            agent->SetDestination(navmesh.GetRandomNavMeshLocation());
            move.TargetedTime = _time->Time;
        }
    }
}
