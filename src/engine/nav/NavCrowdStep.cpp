// The navigation frame: braking to the stopping distance, arrival, the crowd update, and
// the positions and turns written back to the agents' objects.
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCrowdCommon.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTiledMesh.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    using namespace NavCrowdCommon;

    namespace
    {
        // Braking aims this far inside the stopping distance so that it is crossed, also
        // while the goal creeps away.
        constexpr float BrakeMargin = 0.1f;
        // With a stopping distance below this, an agent this close is set on its goal.
        constexpr float SnapDistance = 0.02f;
        constexpr float ExternalMoveTolerance = 1.0e-3f;

        // Length through the corners the crowd found last update, and whether they reach the end.
        float CornerDistance(const dtCrowdAgent& state, bool& reachesEnd)
        {
            reachesEnd = state.ncorners > 0 && (state.cornerFlags[state.ncorners - 1] & DT_STRAIGHTPATH_END);
            float length = 0.0f;
            glm::vec3 previous = Vec(state.npos);
            for (int i = 0; i < state.ncorners; ++i)
            {
                const glm::vec3 corner = Vec(&state.cornerVerts[i * 3]);
                length += glm::distance(previous, corner);
                previous = corner;
            }
            return length;
        }
    }

    NavCrowd::Steering NavCrowd::Steer(NavMeshAgent& agent, dtCrowdAgent& state)
    {
        if (agent._stopped)
        {
            StopMoving(state);
            return {0.0f, true};
        }
        if (!agent._hasDestination || state.targetState != DT_CROWDAGENT_TARGET_VALID)
            return {agent.Speed, true};
        const float stop = std::max(0.0f, agent.StoppingDistance);
        const float acceleration = std::max(0.0f, agent.Acceleration);
        const float braking = acceleration > 0.0f ? agent.Speed * agent.Speed / (2.0f * acceleration) : Infinity;
        bool reachesEnd = false;
        // The crowd's corners bound the path from below: far from the stop, no braking.
        if (state.ncorners > 0 && CornerDistance(state, reachesEnd) > stop + braking + 1.0f)
            return {agent.Speed, true};
        const float remaining = RemainingDistance(agent);
        if (remaining <= stop)
        {
            StopMoving(state);
            return {0.0f, true};
        }
        // Brakes at the acceleration rate to cross the stopping distance slowly.
        const float aim = std::max(0.0f, stop - BrakeMargin);
        const float speed = std::min(agent.Speed, std::sqrt(2.0f * acceleration * (remaining - aim)));
        // Detour slows agents within two radii of their path's end in proportion to the
        // distance left, which never arrives; that slowdown is divided out here. Avoidance
        // samples velocities up to the top speed, so it sits out this last stretch.
        const float slowdown = 2.0f * std::max(MinRadius, agent.Radius);
        if (remaining < slowdown)
        {
            const glm::vec3 offset = Vec(state.corridor.getTarget()) - Vec(state.npos);
            const float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
            if (flat < slowdown)
                return {speed * slowdown / std::max(flat, 0.01f * slowdown), false};
        }
        return {speed, true};
    }

    void NavCrowd::Arrive(NavMeshAgent& agent, dtCrowdAgent& state)
    {
        if (!agent._hasDestination || agent._stopped || state.targetState != DT_CROWDAGENT_TARGET_VALID || agent.StoppingDistance >= SnapDistance)
            return;
        bool reachesEnd = false;
        if (CornerDistance(state, reachesEnd) > 4.0f * SnapDistance || !reachesEnd || RemainingDistance(agent) > SnapDistance)
            return;
        if (state.corridor.movePosition(state.corridor.getTarget(), &_mesh->Query(), &_mesh->Filter()))
            dtVcopy(state.npos, state.corridor.getPos());
        StopMoving(state);
        agent._remainingValid = false;
    }

    void NavCrowd::Write(NavMeshAgent& agent, const dtCrowdAgent& state, float dt)
    {
        Transform& transform = agent.GetTransform();
        agent._written = Vec(state.npos);
        transform.SetPosition(agent._written);
        const glm::vec2 heading(state.vel[0], state.vel[2]);
        if (glm::dot(heading, heading) < 1.0e-6f || agent.AngularSpeed <= 0.0f)
            return;
        const glm::vec3 forward = transform.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        const float current = std::atan2(forward.x, forward.z);
        const float wanted = std::atan2(heading.x, heading.y);
        const float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
        const float limit = glm::radians(agent.AngularSpeed) * dt;
        const float yaw = current + std::clamp(turn, -limit, limit);
        transform.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    void NavCrowd::Step(float dt)
    {
        if (!_crowd || !(dt > 0.0f))
            return;
        Compact();
        RepairPaths();
        for (NavMeshAgent* agent : _agents)
        {
            if (agent->_slot < 0)
                continue;
            // The object was moved by hand: the agent follows, keeping its destination.
            const glm::vec3 position = agent->GetTransform().Position();
            if (glm::distance(position, agent->_written) > ExternalMoveTolerance)
            {
                const bool hadDestination = agent->_hasDestination;
                Leave(*agent);
                if (!Place(*agent, position))
                    continue;
                agent->_hasDestination = hadDestination;
                if (hadDestination)
                    Replan(*agent);
            }
            const Steering steering = Steer(*agent, *State(*agent));
            const dtCrowdAgentParams params = Params(*agent, steering);
            _crowd->updateAgentParameters(agent->_slot, &params);
        }
        _update.Update(dt, WorkerPool::Shared());
        for (NavMeshAgent* agent : _agents)
        {
            dtCrowdAgent* state = State(*agent);
            if (!state)
                continue;
            agent->_remainingValid = false;
            if (agent->_hasDestination && Pending(*state))
                Replan(*agent);
            Arrive(*agent, *state);
            Write(*agent, *state, dt);
        }
    }
}
