// Paths found at once. Detour's crowd plans asynchronously; here a path is searched when
// the destination is set, so that it can be measured in the same frame, and the crowd's
// own requests are only a fallback settled after each update.
#include "engine/nav/NavCrowd.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/nav/NavCrowdCommon.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTiledMesh.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    using namespace NavCrowdCommon;

    bool NavCrowd::OnMesh(NavMeshAgent& agent)
    {
        if (agent._slot >= 0)
            return true;
        if (!agent._warnedOffMesh)
            Log::Warning("Navigation: SetDestination on '" + agent.Owner().Name() + "' ignored: the agent is not on a navigation mesh");
        agent._warnedOffMesh = true;
        return false;
    }

    bool NavCrowd::SetDestination(NavMeshAgent& agent, const glm::vec3& target)
    {
        if (!OnMesh(agent))
            return false;
        const std::optional<NavPoint> goal = _mesh->Nearest(target, DestinationSnapDistance);
        if (!goal)
            return false;
        const bool reuse = agent._hasDestination;
        agent._hasDestination = true;
        agent._destination = goal->Position;
        return Plan(agent, *goal, reuse, _mesh->Query());
    }

    bool NavCrowd::SetDestinations(NavMeshAgent& agent, std::span<const glm::vec3> targets)
    {
        _goals.clear();
        const NavDestinationGoals destination = SnapDestinations(agent, targets, _goals);
        return destination.Count == 0 ? destination.Result : PlanDestinations(agent, _goals, destination, _mesh->Query());
    }

    NavDestinationGoals NavCrowd::SnapDestinations(NavMeshAgent& agent, std::span<const glm::vec3> targets, std::vector<NavPoint>& goals)
    {
        NavDestinationGoals destination;
        destination.Begin = goals.size();
        if (!OnMesh(agent) || targets.empty())
            return destination;
        // A call whose target snaps to nothing changes nothing. A call whose goal lies more
        // than ReuseDistance from the previous call's goal searches a fresh path from the
        // agent's start, which no call moves, so it owes nothing to the calls before it.
        // Goals are snapped from the last back to the last such jump.
        for (std::size_t i = targets.size(); i-- > 0;)
        {
            const std::optional<NavPoint> goal = _mesh->Nearest(targets[i], DestinationSnapDistance);
            if (!goal)
                continue;
            destination.LastSnapped |= i + 1 == targets.size();
            if (goals.size() > destination.Begin && glm::distance(goal->Position, goals.back().Position) > ReuseDistance)
            {
                destination.Jumped = true;
                break;
            }
            goals.push_back(*goal);
        }
        if (goals.size() == destination.Begin)
            return destination;
        destination.StartValid = _mesh->Query().isValidPolyRef(State(agent)->corridor.getFirstPoly(), &_mesh->Filter());
        // A start that needs recovering could fail to recover and keep what earlier calls
        // left: then every call is made.
        if (destination.Jumped && !destination.StartValid)
        {
            goals.resize(destination.Begin);
            for (const glm::vec3& target : targets)
                destination.Result = SetDestination(agent, target);
            return destination;
        }
        destination.Count = goals.size() - destination.Begin;
        return destination;
    }

    bool NavCrowd::PlanDestinations(NavMeshAgent& agent, std::span<const NavPoint> goals, const NavDestinationGoals& destination,
                                    dtNavMeshQuery& query)
    {
        const std::span<const NavPoint> mine = goals.subspan(destination.Begin, destination.Count);
        bool planned = false;
        for (std::size_t i = mine.size(); i-- > 0;)
        {
            const bool reuse = agent._hasDestination && !(destination.Jumped && i + 1 == mine.size());
            agent._hasDestination = true;
            agent._destination = mine[i].Position;
            planned = Plan(agent, mine[i], reuse, query);
        }
        return planned && destination.LastSnapped;
    }

    bool NavCrowd::Plan(const NavMeshAgent& agent, const NavPoint& goal, bool reuse, dtNavMeshQuery& query)
    {
        dtCrowdAgent& state = *State(agent);
        agent._remainingValid = false;
        const dtQueryFilter& filter = _mesh->Filter();
        if (reuse && state.targetState == DT_CROWDAGENT_TARGET_VALID && !state.partial &&
            glm::distance(goal.Position, Vec(state.targetPos)) <= ReuseDistance &&
            state.corridor.moveTargetPosition(&goal.Position.x, &query, &filter) &&
            glm::distance(Vec(state.corridor.getTarget()), goal.Position) < 1.0e-3f)
        {
            state.targetRef = state.corridor.getLastPoly();
            Copy(goal.Position, state.targetPos);
            return true;
        }

        dtPolyRef start = state.corridor.getFirstPoly();
        glm::vec3 from = Vec(state.npos);
        if (!query.isValidPolyRef(start, &filter))
        {
            const std::optional<NavPoint> here = _mesh->Nearest(from, RecoveryDistance);
            if (!here)
            {
                state.targetState = DT_CROWDAGENT_TARGET_FAILED;
                return false;
            }
            start = here->Ref;
            from = here->Position;
            state.corridor.reset(start, &from.x);
            Copy(from, state.npos);
        }
        dtPolyRef path[MaxPathPolys];
        int count = 0;
        query.findPath(start, goal.Ref, &from.x, &goal.Position.x, &filter, path, &count, MaxPathPolys);
        if (count == 0)
        {
            state.targetState = DT_CROWDAGENT_TARGET_FAILED;
            return false;
        }
        const bool partial = path[count - 1] != goal.Ref;
        glm::vec3 end = goal.Position;
        if (partial)
            query.closestPointOnPoly(path[count - 1], &goal.Position.x, &end.x, nullptr);
        state.corridor.setCorridor(&end.x, path, count);
        state.boundary.reset();
        state.partial = partial;
        state.targetRef = goal.Ref;
        Copy(goal.Position, state.targetPos);
        state.targetPathqRef = DT_PATHQ_INVALID;
        state.targetReplan = false;
        state.targetReplanTime = 0.0f;
        state.targetState = DT_CROWDAGENT_TARGET_VALID;
        state.ncorners = 0;  // the corners of the old path are stale
        return true;
    }

    bool NavCrowd::Replan(const NavMeshAgent& agent)
    {
        const std::optional<NavPoint> goal = ReplanGoal(agent);
        return goal && Plan(agent, *goal, false, _mesh->Query());
    }

    std::optional<NavPoint> NavCrowd::ReplanGoal(const NavMeshAgent& agent)
    {
        const std::optional<NavPoint> goal = _mesh->Nearest(agent._destination, DestinationSnapDistance);
        if (!goal)
            State(agent)->targetState = DT_CROWDAGENT_TARGET_FAILED;
        return goal;
    }

    bool NavCrowd::RemainingDistanceAtMost(const NavMeshAgent& agent, float distance)
    {
        const dtCrowdAgent* state = State(agent);
        if (agent._hasDestination && !agent._remainingValid && state && state->targetState == DT_CROWDAGENT_TARGET_VALID)
        {
            // The remaining distance runs from the agent through the corners to the target
            // clamped onto the corridor's last polygon, on which the target lies: it is at
            // least the straight line to the target, less that clamp's rounding.
            const float line = glm::distance(Vec(state->npos), Vec(state->corridor.getTarget()));
            if (line > distance + EndSlack)
                return false;
        }
        return RemainingDistance(agent) <= distance;
    }

    float NavCrowd::RemainingDistance(const NavMeshAgent& agent)
    {
        if (!agent._hasDestination)
            return 0.0f;
        const dtCrowdAgent* state = State(agent);
        if (!state || state->targetState != DT_CROWDAGENT_TARGET_VALID)
            return Infinity;
        if (agent._remainingValid)
            return agent._remaining;
        float points[MaxStraightPoints * 3];
        unsigned char flags[MaxStraightPoints];
        int count = 0;
        const glm::vec3 target = Vec(state->corridor.getTarget());
        _mesh->Query().findStraightPath(state->npos, &target.x, state->corridor.getPath(), state->corridor.getPathCount(), points, flags,
                                        nullptr, &count, MaxStraightPoints, 0);
        float length = 0.0f;
        glm::vec3 previous = Vec(state->npos);
        for (int i = 0; i < count; ++i)
        {
            const glm::vec3 point = Vec(&points[i * 3]);
            length += glm::distance(previous, point);
            previous = point;
        }
        if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END))
            length += glm::distance(previous, target);
        agent._remaining = length;
        agent._remainingValid = true;
        return length;
    }
}
