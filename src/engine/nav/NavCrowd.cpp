// Crowd bookkeeping: the Detour crowd's life, placing and removing agents, path repair
// after tile rebuilds, and the agent state the components read.
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <string>

#include <DetourNode.h>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCrowdCommon.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTiledMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    using namespace NavCrowdCommon;

    namespace
    {
        // A worker takes at least this many agents of the repair check, as in the crowd's update.
        constexpr int RepairAgentsPerBlock = NavCrowdUpdate::DefaultAgentsPerBlock;
        // A search costs a few microseconds: a handful is not worth waking the pool for.
        constexpr int RepairSearchesPerBlock = 4;
    }

    NavCrowd::NavCrowd() = default;

    // Agents may outlive the crowd, so their indices are cleared to keep them from pointing into
    // lists that are gone. Null entries are gaps left by Remove.
    NavCrowd::~NavCrowd()
    {
        for (NavMeshAgent* agent : _agents)
            if (agent)
            {
                agent->_slot = -1;
                agent->_crowdIndex = -1;
            }
    }

    // Sets up an empty crowd in place of the current one. Callers first clear every agent's _slot,
    // then place the agents again. On failure _crowd is null, which Place and State check for.
    bool NavCrowd::Create(int capacity)
    {
        _crowd.reset(dtAllocCrowd());
        if (!_crowd || !_crowd->init(capacity, MaxAgentRadius, _mesh->Detour()) || !_update.Init(*_crowd, *_mesh->Detour()))
        {
            Log::Warning("Navigation: could not set up a crowd of " + std::to_string(capacity) + " agents");
            _crowd.reset();
            return false;
        }
        Configure(*_crowd, _mesh->Filter());
        _capacity = capacity;
        // Indexed by the slot number that Detour's addAgent returns.
        _slots.assign(static_cast<std::size_t>(capacity), nullptr);
        _placed = 0;
        return true;
    }

    // Moves every registered agent to another mesh, or off any mesh when it is null. Agents stay
    // listed and keep their destinations, so a later Attach can place them and plan again.
    void NavCrowd::Attach(NavTiledMesh* mesh)
    {
        // Must come first: the loops below dereference each entry without a null test, and the
        // capacity is derived from the list's size.
        Compact();
        for (NavMeshAgent* agent : _agents)
            agent->_slot = -1;
        // The crowd and the planners were initialised with the old mesh's Detour object, so they
        // go before _mesh changes.
        _crowd.reset();
        _planners.clear();
        _slots.clear();
        _capacity = 0;
        _placed = 0;
        _mesh = mesh;
        if (!mesh)
            return;
        // Doubles until every listed agent fits, so the placing loop below does not have to grow
        // the crowd.
        int capacity = MinCapacity;
        while (capacity < static_cast<int>(_agents.size()))
            capacity *= 2;
        if (!Create(capacity))
            return;
        // An agent needs a slot before it can be planned for. One that finds no mesh nearby stays
        // listed but unplaced.
        for (NavMeshAgent* agent : _agents)
            if (Place(*agent, agent->GetTransform().Position()) && agent->_hasDestination)
                Replan(*agent);
    }

    // The agent is registered even when there is no crowd yet or no mesh within reach; _slot tells
    // whether it was placed, _crowdIndex where it is listed.
    void NavCrowd::Add(NavMeshAgent& agent)
    {
        agent._crowdIndex = static_cast<int>(_agents.size());
        _agents.push_back(&agent);
        agent._hasDestination = false;
        if (_crowd)
            Place(agent, agent.GetTransform().Position());
    }

    void NavCrowd::Remove(NavMeshAgent& agent)
    {
        // Gives up the Detour slot first; the list entry is handled separately because an unplaced
        // agent has one too.
        Leave(agent);
        // A gap, closed at the next Step: removing many agents stays linear.
        if (agent._crowdIndex >= 0)
        {
            _agents[static_cast<std::size_t>(agent._crowdIndex)] = nullptr;
            agent._crowdIndex = -1;
            ++_vacant;
        }
        agent._hasDestination = false;
    }

    // Closes the gaps in list order and renumbers the agents, because Remove finds its entry
    // through _crowdIndex.
    void NavCrowd::Compact()
    {
        if (_vacant == 0)
            return;
        std::erase(_agents, nullptr);
        for (std::size_t i = 0; i < _agents.size(); ++i)
            _agents[i]->_crowdIndex = static_cast<int>(i);
        _vacant = 0;
    }

    // Snaps the position to the mesh, takes a slot and moves the object there. It neither reads
    // nor sets the destination, so callers that want to keep one call Replan afterwards.
    bool NavCrowd::Place(NavMeshAgent& agent, const glm::vec3& position)
    {
        if (!_crowd)
            return false;
        const std::optional<NavPoint> spot = _mesh->Nearest(position, PlacementDistance);
        if (!spot)
        {
            if (!agent._warnedOffMesh)
                Log::Warning("Navigation: agent on '" + agent.Owner().Name() + "' is not within " + std::to_string(PlacementDistance) +
                             " of the navigation mesh; it stays where it is");
            // Limits the warning to one until the agent has been placed successfully, however
            // often placing is tried.
            agent._warnedOffMesh = true;
            return false;
        }
        // Grow replaces the whole crowd and may fail, leaving _crowd null; hence the second test
        // of _crowd below.
        if (_placed >= _capacity)
            Grow();
        // A speed limit of 0 holds the agent still until other parameters are set.
        const dtCrowdAgentParams params = Params(agent, {0.0f, true});
        const int slot = _crowd ? _crowd->addAgent(&spot->Position.x, &params) : -1;
        if (slot < 0)
            return false;
        _slots[static_cast<std::size_t>(slot)] = &agent;
        ++_placed;
        agent._slot = slot;
        agent._warnedOffMesh = false;
        agent._remainingValid = false;
        // The corridor starts from a polygon just looked up, so earlier tile changes need no
        // repair.
        agent._repairedAt = _tileChanges;
        agent.GetTransform().SetPosition(spot->Position);
        // Remembers the position the crowd itself put on the transform; Move keeps the two equal
        // in the same way.
        agent._written = spot->Position;
        return true;
    }

    // Frees the slot but leaves the list entry and the destination alone. Calling it for an
    // unplaced agent does nothing.
    void NavCrowd::Leave(NavMeshAgent& agent)
    {
        if (agent._slot < 0)
            return;
        if (_crowd)
        {
            _crowd->removeAgent(agent._slot);
            _slots[static_cast<std::size_t>(agent._slot)] = nullptr;
            --_placed;
        }
        agent._slot = -1;
    }

    // A Detour crowd's size is fixed at init, so growing means building one twice as large and
    // placing everyone again. Position and velocity are carried over by hand and paths are planned
    // anew. An agent waiting to be placed has no state and is not saved.
    void NavCrowd::Grow()
    {
        struct Saved
        {
            NavMeshAgent* Agent;
            glm::vec3 Position;
            glm::vec3 Velocity;
        };
        std::vector<Saved> saved;
        for (NavMeshAgent* agent : _agents)
        {
            if (!agent)
                continue;
            if (const dtCrowdAgent* state = State(*agent))
                saved.push_back({agent, Vec(state->npos), Vec(state->vel)});
            // Old slot numbers mean nothing in the new crowd. Clearing them before Create also
            // leaves the agents properly unplaced if it fails.
            agent->_slot = -1;
        }
        if (!Create(_capacity * 2))
            return;
        for (const Saved& s : saved)
        {
            // This cannot grow again: at most the old capacity was saved, and the new one is
            // double that.
            if (!Place(*s.Agent, s.Position))
                continue;
            // addAgent starts an agent at rest, so without this every moving agent would stop
            // whenever the crowd grows.
            Copy(s.Velocity, State(*s.Agent)->vel);
            if (s.Agent->_hasDestination)
                Replan(*s.Agent);
        }
    }

    // Null for an agent without a slot or when there is no crowd; the queries below rely on this.
    // The pointer does not survive Grow or Attach.
    dtCrowdAgent* NavCrowd::State(const NavMeshAgent& agent) const
    {
        return _crowd && agent._slot >= 0 ? _crowd->getEditableAgent(agent._slot) : nullptr;
    }

    int NavCrowd::PlacedCount() const { return _placed; }

    bool NavCrowd::EnsurePlanners(int threads)
    {
        // The extra queries get as many search nodes as the mesh's own, so a search has the same
        // limit on any worker.
        const int nodes = _mesh->Query().getNodePool()->getMaxNodes();
        // Worker 0 uses the mesh's query, so 4 threads need 3 planners. Those already made are
        // kept for later calls, even if a further one fails.
        while (static_cast<int>(_planners.size()) + 1 < threads)
        {
            std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
            if (!query || dtStatusFailed(query->init(_mesh->Detour(), nodes)))
                return false;
            _planners.push_back(std::move(query));
        }
        return true;
    }

    dtNavMeshQuery& NavCrowd::Planner(int worker) const
    {
        return worker == 0 ? _mesh->Query() : *_planners[static_cast<std::size_t>(worker - 1)];
    }

    dtCrowdAgentParams NavCrowd::Params(const NavMeshAgent& agent, const Steering& steering) const
    {
        dtCrowdAgentParams p{};
        // The lower limits keep a zero or negative authored size from reaching Detour.
        p.radius = std::max(MinRadius, agent.Radius);
        p.height = std::max(0.1f, agent.Height);
        p.maxAcceleration = std::max(0.0f, agent.Acceleration);
        p.maxSpeed = std::max(0.0f, steering.MaxSpeed);
        // Both ranges scale with the agent: a radius of 0.5 gives 6 units for neighbours and 15
        // for path shortcuts.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (agent.Avoidance != NavAvoidance::None && steering.Avoid)
        {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            // Detour's avoidance presets are numbered from 0, so the enum value 1 selects preset
            // 0.
            p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(agent.Avoidance) - 1);
        }
        return p;
    }

    // Only records that tiles changed. Comparing the count with an agent's _repairedAt shows later
    // whether that agent has been checked since.
    void NavCrowd::TilesChanged()
    {
        ++_tileChanges;
        _repairPending = true;
    }

    void NavCrowd::RepairBeforeUse(const NavMeshAgent& agent)
    {
        // Brings one agent up to date ahead of the batch. The pending flag stays set for the
        // others, and RepairPaths skips this one by its _repairedAt.
        if (_repairPending && agent._repairedAt != _tileChanges)
            Repair(agent);
    }

    void NavCrowd::RepairPaths(WorkerPool& workers)
    {
        if (!_repairPending)
            return;
        _repairPending = false;
        // Which references went stale is read on the workers; the snaps and recoveries follow
        // on the caller in list order, then the searches, each touching only its own agent,
        // go back to the workers.
        _repairs.assign(_agents.size(), RepairKind::Done);
        // The workers share the agents and the mesh for reading only, and each writes just the
        // entries of _repairs in its own range, so no lock is needed.
        workers.ParallelFor(static_cast<int>(_agents.size()), RepairAgentsPerBlock,
                            [this](int begin, int end, int)
                            {
                                for (int i = begin; i < end; ++i)
                                {
                                    const NavMeshAgent* agent = _agents[static_cast<std::size_t>(i)];
                                    if (agent && agent->_repairedAt != _tileChanges)
                                        _repairs[static_cast<std::size_t>(i)] = RepairNeeded(*agent);
                                }
                            });
        _repairAgents.clear();
        _repairGoals.clear();
        for (std::size_t i = 0; i < _agents.size(); ++i)
        {
            // Done covers gaps in the list as well as agents already repaired, so the dereference
            // below does not meet a null entry.
            if (_repairs[i] == RepairKind::Done)
                continue;
            const NavMeshAgent& agent = *_agents[i];
            const std::optional<NavPoint> goal = PrepareRepair(agent, _repairs[i]);
            if (!goal)
                continue;
            // Only a search from a valid polygon stays off the mesh's nearest-point search.
            if (_mesh->Query().isValidPolyRef(State(agent)->corridor.getFirstPoly(), &_mesh->Filter()))
            {
                _repairAgents.push_back(&agent);
                _repairGoals.push_back(*goal);
            }
            else
                Plan(agent, *goal, false, _mesh->Query());
        }
        // The two lists are filled together, so index k names an agent and its goal in both.
        if (_repairAgents.empty())
            return;
        const int searches = static_cast<int>(_repairAgents.size());
        auto search = [this](int begin, int end, int worker)
        {
            // Each worker searches with its own query, because a query's node pool is overwritten
            // by every search.
            for (int k = begin; k < end; ++k)
                Plan(*_repairAgents[static_cast<std::size_t>(k)], _repairGoals[static_cast<std::size_t>(k)], false, Planner(worker));
        };
        // Without the workers' queries (out of memory) the caller's, the mesh's own, does them all.
        if (EnsurePlanners(workers.Threads()))
            workers.ParallelFor(searches, RepairSearchesPerBlock, search);
        else
            search(0, searches, 0);
    }

    // The one-agent form of RepairPaths, run on the calling thread with the mesh's own query.
    void NavCrowd::Repair(const NavMeshAgent& agent)
    {
        if (const std::optional<NavPoint> goal = PrepareRepair(agent, RepairNeeded(agent)))
            Plan(agent, *goal, false, _mesh->Query());
    }

    // Decides without changing anything, which lets the workers call it at the same time. The
    // agent's own polygon is tested first: if that is gone, the rest of the corridor does not
    // matter.
    NavCrowd::RepairKind NavCrowd::RepairNeeded(const NavMeshAgent& agent) const
    {
        const dtCrowdAgent* state = State(agent);
        if (!state)
            return RepairKind::Mark;
        // A rebuilt tile gets a new salt, so exactly the references into rebuilt tiles are invalid.
        const dtNavMeshQuery& query = _mesh->Query();
        const dtQueryFilter& filter = _mesh->Filter();
        if (!query.isValidPolyRef(state->corridor.getFirstPoly(), &filter))
            return RepairKind::Recover;
        if (!agent._hasDestination)
            return RepairKind::Forget;
        const dtPolyRef* path = state->corridor.getPath();
        // One stale polygon is enough. With polygons 1 to 5 in the corridor and only 4 in a
        // rebuilt tile, the result is Search, because the agent still stands on valid ground.
        for (int i = 0; i < state->corridor.getPathCount(); ++i)
            if (!query.isValidPolyRef(path[i], &filter))
                return RepairKind::Search;
        // The path is intact, so only the cached remaining distance is discarded.
        return RepairKind::Forget;
    }

    // Applies the part of a repair that changes the agent and returns the goal when a new search
    // is needed. An empty result means there is nothing to plan.
    std::optional<NavPoint> NavCrowd::PrepareRepair(const NavMeshAgent& agent, RepairKind kind)
    {
        // Marked before the outcome is known: an agent that finds no ground in reach is not tried
        // again until the next tile change.
        agent._repairedAt = _tileChanges;
        if (kind == RepairKind::Mark)
            return std::nullopt;
        agent._remainingValid = false;
        if (kind == RepairKind::Recover)
        {
            dtCrowdAgent* state = State(agent);
            const std::optional<NavPoint> here = _mesh->Nearest(Vec(state->npos), RecoveryDistance);
            if (!here)
                return std::nullopt;
            // The corridor and npos must move together, since the corridor's first polygon has to
            // contain the agent's position.
            state->corridor.reset(here->Ref, &here->Position.x);
            Copy(here->Position, state->npos);
            // The reset cut the corridor down to the agent's own polygon: without a new
            // search it would read as arrived and stand still.
            if (!agent._hasDestination)
                return std::nullopt;
        }
        else if (kind != RepairKind::Search)
            return std::nullopt;
        ++_repairedPaths;
        return ReplanGoal(agent);
    }

    void NavCrowd::ResetPath(NavMeshAgent& agent)
    {
        if (agent._slot >= 0)
            _crowd->resetMoveTarget(agent._slot);
        agent._hasDestination = false;
        agent._remainingValid = false;
    }

    // True once Detour has accepted a route, even one that ends short of the goal; PathStatus
    // tells those apart.
    bool NavCrowd::HasPath(const NavMeshAgent& agent) const
    {
        const dtCrowdAgent* state = State(agent);
        return state && agent._hasDestination && state->targetState == DT_CROWDAGENT_TARGET_VALID;
    }

    bool NavCrowd::PathPending(const NavMeshAgent& agent) const
    {
        if (!agent._hasDestination)
            return false;
        const dtCrowdAgent* state = State(agent);
        // An unplaced agent with a destination counts as pending, since its path is planned when
        // Attach places it.
        return !state || Pending(*state);
    }

    NavPathStatus NavCrowd::PathStatus(const NavMeshAgent& agent) const
    {
        if (!HasPath(agent))
            return NavPathStatus::Invalid;
        // HasPath has already established that the state exists.
        return State(agent)->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    }

    glm::vec3 NavCrowd::Velocity(const NavMeshAgent& agent) const
    {
        const dtCrowdAgent* state = State(agent);
        return state ? Vec(state->vel) : glm::vec3(0.0f);
    }

    // Leaves the destination in place, unlike ResetPath.
    void NavCrowd::Halt(NavMeshAgent& agent)
    {
        if (dtCrowdAgent* state = State(agent))
            StopMoving(*state);
    }

    bool NavCrowd::Warp(NavMeshAgent& agent, const glm::vec3& position)
    {
        if (!_crowd)
            return false;
        // Looked up before Leave, so a warp to a spot off the mesh returns false with the agent's
        // place and path unchanged.
        const std::optional<NavPoint> spot = _mesh->Nearest(position, PlacementDistance);
        if (!spot)
            return false;
        Leave(agent);
        // Cleared so that the path from the old place is not taken up again from the new one.
        agent._hasDestination = false;
        return Place(agent, spot->Position);
    }

    // Shifts the agent along the mesh surface, outside the crowd's own steering. Its destination
    // stays, and an unplaced agent is not moved.
    void NavCrowd::Move(NavMeshAgent& agent, const glm::vec3& offset)
    {
        dtCrowdAgent* state = State(agent);
        if (!state)
            return;
        const glm::vec3 target = Vec(state->npos) + offset;
        if (!state->corridor.movePosition(&target.x, &_mesh->Query(), &_mesh->Filter()))
            return;
        // The corridor's position is read back because it can differ from the target: an offset
        // leading past the mesh border stops at the border.
        dtVcopy(state->npos, state->corridor.getPos());
        agent._remainingValid = false;
        agent._written = Vec(state->npos);
        agent.GetTransform().SetPosition(agent._written);
    }

}
