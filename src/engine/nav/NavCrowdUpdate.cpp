// The crowd frame in the crowd's own order: path checks; move requests and the path queue,
// topology and the proximity grid (serial: they depend on the order of agents or share one
// queue); then boundaries and neighbours, corners, steering, velocity planning, integration,
// collision resolution and the move along the surface. The path checks and everything after
// the grid are loops over agents that each write only their own agent and read only what the
// loop does not write, run in blocks on the workers. The arithmetic is the
// crowd's, expression for expression, so that a frame is bit for bit the crowd's own.
// Our meshes carry no off-mesh connections, so agents never leave the walking state through
// one and that part of the crowd frame has nothing to do.
#include "engine/nav/NavCrowdUpdate.h"

#include <cstring>
#include <string>
#include <utility>

#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace Engine
{
    namespace
    {
        // The crowd's sizes and thresholds.
        constexpr int MaxCommonNodes = 512;
        constexpr int MaxPathQueueNodes = 4096;
        // This is the capacity of _pathResult, of the path queue's results and of the path made by
        // joining a result to the agent's current corridor.
        constexpr int MaxPathResult = 256;
        // The path queue gets this many search iterations per frame, shared by the requests it
        // holds, so a long search can take several frames to finish.
        constexpr int MaxItersPerUpdate = 100;
        constexpr int MaxObstacleCircles = 6;
        constexpr int MaxObstacleSegments = 8;
        // Serves two tests in the path check: how many polygons ahead are checked for validity,
        // and how short a path must be to count as near its end.
        constexpr int CheckLookAhead = 10;
        constexpr double TargetReplanDelay = 1.0;
        constexpr float OptimizeTimeThreshold = 0.5f;
        // Limits how many agents are handed to the path queue in one frame. The others keep
        // waiting in DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE and compete again in the next frame.
        constexpr int PathMaxAgents = 8;
        constexpr int QuickSearchResults = 32;
        constexpr int QuickSearchIterations = 20;
        // The grid returns at most this many ids, in its own order, before they are sorted by
        // distance. In a dense crowd the cut therefore depends on grid order.
        constexpr int MaxNeighbourCandidates = 32;
        constexpr int CollisionIterations = 4;
        constexpr float CollisionResolveFactor = 0.7f;
        // The loops that do little per agent split only crowds this many times larger.
        constexpr int CheapLoopFactor = 4;

        // Tells whether targetRef and targetPos describe a place to walk to. In the velocity state
        // targetPos holds a velocity, so the code that searches for polygons or paths must not
        // treat it as a position. A failed target still counts as steered.
        bool Steered(const dtCrowdAgent& agent)
        {
            return agent.targetState != DT_CROWDAGENT_TARGET_NONE && agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
        }

        // Where the crowd's private replan request leaves an agent.
        void RequestReplan(dtCrowdAgent& agent, dtPolyRef ref, const float* pos)
        {
            // A zero reference leads to the failed state, since there is no polygon to search
            // towards. In this code the arguments are the agent's own fields, so the copies change
            // nothing and the work lies in the state change.
            agent.targetRef = ref;
            dtVcopy(agent.targetPos, pos);
            // Dropping the queue reference and leaving the waiting state means that the result of
            // a search still running for the old request is not applied to this agent.
            agent.targetPathqRef = DT_PATHQ_INVALID;
            agent.targetReplan = true;
            agent.targetState = agent.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
        }

        // Keeps the `max` agents waiting longest (by `time`), longest first; ties keep arrival order.
        template <typename Time>
        int Enqueue(dtCrowdAgent* agent, dtCrowdAgent** queue, int count, int max, Time time)
        {
            // The queue stays sorted by falling time. With times 5 and 3 queued and 4 arriving,
            // the scan stops at index 1, the 3 moves to index 2 and the result is 5, 4, 3. A tie
            // with the last entry goes behind it, a tie further up goes in front of the entry it
            // equals.
            int slot = count;
            if (count > 0 && time(agent) <= time(queue[count - 1]))
            {
                // The newcomer has waited no longer than the last entry, so a full queue turns it
                // away unchanged.
                if (count >= max)
                    return count;
            }
            else if (count > 0)
            {
                int i = 0;
                while (i < count && !(time(agent) >= time(queue[i])))
                    ++i;
                // Limits the shift so that a full queue loses its last entry instead of writing
                // past the end. With max 8, 8 queued and i = 3, min(5, 4) = 4 entries move and the
                // eighth is overwritten. With max 1 nothing moves and the single entry is
                // replaced.
                const int moved = dtMin(count - i, max - (i + 1));
                if (moved > 0)
                    std::memmove(&queue[i + 1], &queue[i], sizeof(dtCrowdAgent*) * static_cast<std::size_t>(moved));
                slot = i;
            }
            queue[slot] = agent;
            return dtMin(count + 1, max);
        }

        // Inserts by distance, nearest first, keeping at most `max`.
        int AddNeighbour(int index, float dist, dtCrowdNeighbour* neighbours, int count, int max)
        {
            // The same insertion as in Enqueue, but sorted by rising distance. The caller passes
            // squared distances, which sort the same way and save a square root.
            dtCrowdNeighbour* slot = nullptr;
            if (count == 0)
                slot = &neighbours[count];
            else if (dist >= neighbours[count - 1].dist)
            {
                // The list is full and the newcomer is no nearer than its farthest entry, so it is
                // dropped.
                if (count >= max)
                    return count;
                slot = &neighbours[count];
            }
            else
            {
                int i = 0;
                while (i < count && !(dist <= neighbours[i].dist))
                    ++i;
                // When the list is full the farthest neighbour falls off the end, as this count
                // leaves it out of the shift.
                const int moved = dtMin(count - i, max - (i + 1));
                if (moved > 0)
                    std::memmove(&neighbours[i + 1], &neighbours[i], sizeof(dtCrowdNeighbour) * static_cast<std::size_t>(moved));
                slot = &neighbours[i];
            }
            slot->idx = index;
            slot->dist = dist;
            return dtMin(count + 1, max);
        }

        // Collects the nearest agents around `self` and returns their number. The idx values
        // written here are positions in `agents`, the same numbering FillGrid gives the grid;
        // FindNeighbours turns them into pool indices afterwards.
        int Neighbours(const dtCrowdAgent& self, dtCrowdNeighbour* result, dtCrowdAgent* const* agents, const dtProximityGrid& grid)
        {
            const float* pos = self.npos;
            const float range = self.params.collisionQueryRange;
            unsigned short ids[MaxNeighbourCandidates];
            // The grid knows only boxes in the xz plane, so it can return agents out of reach.
            // With a range of 5, an agent 5.5 away with radius 0.6 reaches into the box, and the
            // distance test below rejects it because 30.25 > 25.
            const int candidates = grid.queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, MaxNeighbourCandidates);
            int count = 0;
            for (int i = 0; i < candidates; ++i)
            {
                const dtCrowdAgent* other = agents[ids[i]];
                if (other == &self)
                    continue;
                // Height is tested on its own first, then removed from the distance. Two agents of
                // height 2 stop being neighbours once they are 2 apart vertically, which keeps the
                // floors of a building separate.
                float diff[3];
                dtVsub(diff, pos, other->npos);
                if (dtMathFabsf(diff[1]) >= (self.params.height + other->params.height) / 2.0f)
                    continue;
                diff[1] = 0;
                const float distSqr = dtVlenSqr(diff);
                if (distSqr > dtSqr(range))
                    continue;
                count = AddNeighbour(ids[i], distSqr, result, count, DT_CROWDAGENT_MAX_NEIGHBOURS);
            }
            return count;
        }

        // Towards the first corner, bent ahead of the turn at the second.
        void SmoothSteerDirection(const dtCrowdAgent& agent, float* dir)
        {
            // Without corners there is no direction to take, and the zero vector makes the
            // steering velocity zero as well.
            if (!agent.ncorners)
            {
                dtVset(dir, 0, 0, 0);
                return;
            }
            const float* p0 = &agent.cornerVerts[0];
            // With a single corner this is the same point as p0. Half of the vector is then
            // subtracted from itself, which leaves the direction straight at the corner.
            const float* p1 = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
            float dir0[3];
            float dir1[3];
            dtVsub(dir0, p0, agent.npos);
            dtVsub(dir1, p1, agent.npos);
            dir0[1] = 0;
            dir1[1] = 0;
            const float len0 = dtVlen(dir0);
            const float len1 = dtVlen(dir1);
            if (len1 > 0.001f)
                dtVscale(dir1, dir1, 1.0f / len1);
            // Subtracting the second direction swings the agent wide before the turn. From the
            // origin with corners at (4, 0, 0) and (4, 0, 4), len0 is 4 and dir1 about (0.71, 0,
            // 0.71), which gives (2.59, 0, -1.41) before normalising: towards the first corner,
            // but away from the side of the second.
            dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
            dir[1] = 0;
            dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
            dtVnormalize(dir);
        }

        void StraightSteerDirection(const dtCrowdAgent& agent, float* dir)
        {
            // As in the smooth variant, no corners means no direction.
            if (!agent.ncorners)
            {
                dtVset(dir, 0, 0, 0);
                return;
            }
            dtVsub(dir, &agent.cornerVerts[0], agent.npos);
            dir[1] = 0;
            dtVnormalize(dir);
        }

        // Returns the distance to the path's end, capped at `range`. Steer divides the result by
        // the same range, so returning `range` means full speed.
        float DistanceToGoal(const dtCrowdAgent& agent, float range)
        {
            if (!agent.ncorners)
                return range;
            // Only a last corner flagged as the end of the path is the goal. Otherwise the corner
            // list stopped at an intermediate turn, where the agent must not brake.
            if (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END)
                return dtMin(dtVdist2D(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]), range);
            return range;
        }
    }

    // The larger block size belongs to the loops with little work per agent: 16 agents per block
    // become 64, so that small crowds are not split for work cheaper than the handover.
    NavCrowdUpdate::NavCrowdUpdate(int agentsPerBlock) : _agentsPerBlock(agentsPerBlock), _cheapAgentsPerBlock(agentsPerBlock * CheapLoopFactor) {}

    NavCrowdUpdate::~NavCrowdUpdate() = default;

    // Binds the update to a crowd and its mesh, both kept by pointer, so they must outlive their
    // use here. Returns false when an allocation or initialisation fails.
    bool NavCrowdUpdate::Init(dtCrowd& crowd, dtNavMesh& mesh)
    {
        // Cleared first and set again as the last step, so after a failed Init the object stays
        // without a crowd and Update returns at once.
        _crowd = nullptr;
        // The workers' queries were initialised with the previous mesh and must not be reused with
        // another one.
        _workers.clear();
        _mesh = &mesh;
        // This is the size of the crowd's agent pool, not the number of agents active at the
        // moment, so the buffers below fit any later frame.
        const int capacity = crowd.getAgentCount();
        // Sized as the crowd sizes its own, so that neighbours come out of it in the same order.
        _grid.reset(dtAllocProximityGrid());
        // The grid stores an item once for each cell its box touches. Four entries per agent cover
        // a box that spans two cells along both axes.
        if (!_grid || !_grid->init(capacity * 4, crowd.getGrid()->getCellSize()))
            return false;
        _pathQueue = std::make_unique<dtPathQueue>();
        // One worker is needed from the start, because the serial steps borrow the first worker's
        // query.
        if (!_pathQueue->init(MaxPathResult, MaxPathQueueNodes, &mesh) || !EnsureWorkers(1))
            return false;
        _active.assign(static_cast<std::size_t>(capacity), nullptr);
        _pathResult.assign(MaxPathResult, 0);
        _activeCount = 0;
        _velocitySamples = 0;
        _crowd = &crowd;
        return true;
    }

    // Grows the list to `count` and never shrinks it. After a failure the workers already made
    // remain, and the next call continues from there. It must run outside the parallel loops,
    // since growing the vector can move the elements they refer to.
    bool NavCrowdUpdate::EnsureWorkers(int count)
    {
        while (static_cast<int>(_workers.size()) < count)
        {
            // Both query objects keep their search state inside themselves, so two threads must
            // not share one. Each worker index gets its own pair.
            Worker worker;
            worker.Query.reset(dtAllocNavMeshQuery());
            worker.Avoidance.reset(dtAllocObstacleAvoidanceQuery());
            if (!worker.Query || !worker.Avoidance || dtStatusFailed(worker.Query->init(_mesh, MaxCommonNodes)) ||
                !worker.Avoidance->init(MaxObstacleCircles, MaxObstacleSegments))
                return false;
            _workers.push_back(std::move(worker));
        }
        return true;
    }

    const dtQueryFilter* NavCrowdUpdate::Filter(const dtCrowdAgent& agent) const { return _crowd->getFilter(agent.params.queryFilterType); }

    // Gives the index in the crowd's agent pool, which differs from the position in _active as
    // soon as the pool has gaps. The pointer must come from that pool.
    int NavCrowdUpdate::IndexOf(const dtCrowdAgent* agent) const { return static_cast<int>(agent - _crowd->getEditableAgent(0)); }

    // Runs one frame. A stage may read of other agents only what no thread writes during that
    // stage, and this decides where one parallel loop ends and the next begins.
    void NavCrowdUpdate::Update(float dt, WorkerPool& workers)
    {
        if (!_crowd)
            return;
        // Done before anything else, because the loops index _workers by the thread number the
        // pool hands them.
        if (!EnsureWorkers(workers.Threads()))
        {
            // The exchange sets the flag and returns its former value, so the error is logged the
            // first time and not in every frame.
            if (!std::exchange(_warnedWorkers, true))
                Log::Error("Navigation: no memory for the crowd's " + std::to_string(workers.Threads()) + " workers; the agents stand still");
            return;
        }
        _velocitySamples = 0;
        // The list is taken once and stays fixed for the frame. Positions in it serve as the
        // grid's ids until FindNeighbours converts them.
        _activeCount = _crowd->getActiveAgents(_active.data(), static_cast<int>(_active.size()));

        const int n = _activeCount;
        // Flags the agents to replan; the searches follow in order, on one thread.
        workers.ParallelFor(n, _agentsPerBlock, [this, dt](int begin, int end, int worker) { CheckPathValidity(begin, end, dt, _workers[static_cast<std::size_t>(worker)]); });
        // Must follow the validity check, which puts agents into the requesting state that this
        // step answers.
        UpdateMoveRequests();
        OptimizeTopology(dt);
        // Uses positions the validity check may have corrected, and must be complete before any
        // neighbour query reads the grid.
        FillGrid();
        // Neighbours, corners and steering read of other agents only their positions, which
        // none of the three writes: one pass does them all.
        workers.ParallelFor(n, _agentsPerBlock,
                            [this](int begin, int end, int worker)
                            {
                                Worker& scratch = _workers[static_cast<std::size_t>(worker)];
                                // The order within the block matters: Steer uses the neighbours
                                // for separation and the corners for its direction, both of this
                                // frame.
                                FindNeighbours(begin, end, scratch);
                                FindCorners(begin, end, scratch);
                                Steer(begin, end);
                            });
        // Cleared for every worker, including those that get no block this time, as their old
        // counts would otherwise enter the sum again.
        for (Worker& worker : _workers)
            worker.Samples = 0;
        // A loop of its own, because planning reads the desired velocities of neighbours. Steering
        // must have finished for all agents before the first one plans.
        workers.ParallelFor(n, _agentsPerBlock, [this](int begin, int end, int worker) { PlanVelocities(begin, end, _workers[static_cast<std::size_t>(worker)]); });
        for (const Worker& worker : _workers)
            _velocitySamples += worker.Samples;
        // Integration changes velocities and positions that planning reads from neighbours, so it
        // cannot share a loop with it.
        workers.ParallelFor(n, _cheapAgentsPerBlock, [this, dt](int begin, int end, int) { Integrate(begin, end, dt); });
        for (int iteration = 0; iteration < CollisionIterations; ++iteration)
        {
            // The pushes are computed from positions that stay still during this loop and are
            // applied in the next one. In a single loop the result would depend on which agent
            // moved first.
            workers.ParallelFor(n, _cheapAgentsPerBlock, [this](int begin, int end, int) { ResolveCollisions(begin, end); });
            // The last push and the move along the surface touch only the agent itself.
            const bool last = iteration + 1 == CollisionIterations;
            // The last pass uses the smaller blocks, since the surface move queries the mesh and
            // costs more per agent than adding a vector.
            workers.ParallelFor(n, last ? _agentsPerBlock : _cheapAgentsPerBlock,
                                [this, last](int begin, int end, int worker)
                                {
                                    Displace(begin, end);
                                    if (last)
                                        MoveAlongSurface(begin, end, _workers[static_cast<std::size_t>(worker)]);
                                });
        }
    }

    // Applies the push ResolveCollisions stored in disp. That method rewrites disp for every
    // walking agent in each iteration, so no push is applied twice.
    void NavCrowdUpdate::Displace(int begin, int end)
    {
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state == DT_CROWDAGENT_STATE_WALKING)
                dtVadd(agent.npos, agent.npos, agent.disp);
        }
    }

    // Repairs what a changed mesh broke, first under the agent, then at its target, then along its
    // path. It only marks agents for a new search; UpdateMoveRequests does the searching.
    void NavCrowdUpdate::CheckPathValidity(int begin, int end, float dt, Worker& worker)
    {
        dtNavMeshQuery& query = *worker.Query;
        const float* halfExtents = _crowd->getQueryHalfExtents();
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            // Besides delaying repeated searches, this time is the waiting time by which
            // UpdateMoveRequests ranks agents for the path queue.
            agent.targetReplanTime += dt;
            const dtQueryFilter* filter = Filter(agent);
            bool replan = false;

            // The agent's own polygon first: a rebuilt tile may have taken it away.
            float agentPos[3];
            dtPolyRef agentRef = agent.corridor.getFirstPoly();
            dtVcopy(agentPos, agent.npos);
            if (!query.isValidPolyRef(agentRef, filter))
            {
                float nearest[3];
                dtVcopy(nearest, agentPos);
                // Zero stands for no polygon, and the test after the search relies on it.
                agentRef = 0;
                query.findNearestPoly(agent.npos, halfExtents, filter, &agentRef, nearest);
                dtVcopy(agentPos, nearest);
                if (!agentRef)
                {
                    // There is no mesh within reach. The agent becomes invalid and the walking
                    // loops pass over it from now on; nothing in this update makes it walk again.
                    agent.corridor.reset(0, agentPos);
                    agent.partial = false;
                    agent.boundary.reset();
                    agent.state = DT_CROWDAGENT_STATE_INVALID;
                    continue;
                }
                // Only the start is fixed; the rest of the path helps the replan.
                agent.corridor.fixPathStart(agentRef, agentPos);
                // The stored walls were gathered around the old polygon, so they are discarded and
                // FindNeighbours collects them anew.
                agent.boundary.reset();
                dtVcopy(agent.npos, agentPos);
                replan = true;
            }

            // An agent without a target, or driven by a velocity, needs its position repaired but
            // has no path to plan again.
            if (!Steered(agent))
                continue;

            if (agent.targetState != DT_CROWDAGENT_TARGET_FAILED)
            {
                // The target polygon can vanish like the agent's own. The target then moves to the
                // nearest valid point, and the path is searched again.
                if (!query.isValidPolyRef(agent.targetRef, filter))
                {
                    float nearest[3];
                    dtVcopy(nearest, agent.targetPos);
                    agent.targetRef = 0;
                    query.findNearestPoly(agent.targetPos, halfExtents, filter, &agent.targetRef, nearest);
                    dtVcopy(agent.targetPos, nearest);
                    replan = true;
                }
                if (!agent.targetRef)
                {
                    // With no polygon near the target the agent gives up its goal and keeps just
                    // the polygon it stands on. The state set below also cancels the replan flag
                    // at the end of the loop.
                    agent.corridor.reset(agentRef, agentPos);
                    agent.partial = false;
                    agent.targetState = DT_CROWDAGENT_TARGET_NONE;
                }
            }

            // Just the next polygons are checked, so damage further along is noticed when the
            // agent comes closer.
            if (!agent.corridor.isValid(CheckLookAhead, &query, filter))
                replan = true;

            // The path ends short of the target although it is near: search again.
            if (agent.targetState == DT_CROWDAGENT_TARGET_VALID && agent.targetReplanTime > TargetReplanDelay &&
                agent.corridor.getPathCount() < CheckLookAhead && agent.corridor.getLastPoly() != agent.targetRef)
                replan = true;

            // For example, a path of 4 polygons that ends short of the target is searched again
            // 1.2 seconds after the last result, since 1.2 > 1.0 and 4 < 10. A failed target that
            // still has a polygon also returns to the requesting state here.
            if (replan && agent.targetState != DT_CROWDAGENT_TARGET_NONE)
                RequestReplan(agent, agent.targetRef, agent.targetPos);
        }
    }

    // Works in three passes: a short search that gives requesting agents something to walk along
    // at once, the handover of unfinished paths to the queue, and the collection of finished
    // results.
    void NavCrowdUpdate::UpdateMoveRequests()
    {
        // The query holds the state of the sliced search between the calls below, so the searches
        // must run one after another.
        dtNavMeshQuery& query = *_workers.front().Query;
        dtCrowdAgent* queue[PathMaxAgents];
        int queued = 0;

        for (int i = 0; i < _activeCount; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state == DT_CROWDAGENT_STATE_INVALID || !Steered(agent))
                continue;
            if (agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING)
            {
                // This points into the corridor's own storage, so it has to be read before
                // setCorridor replaces the path.
                const dtPolyRef* path = agent.corridor.getPath();
                const int pathCount = agent.corridor.getPathCount();
                const dtQueryFilter* filter = Filter(agent);
                float reqPos[3];
                dtPolyRef reqPath[QuickSearchResults];
                int reqPathCount = 0;

                // A short search towards the goal; a replan keeps what it can of the current path.
                query.initSlicedFindPath(path[0], agent.targetRef, agent.npos, agent.targetPos, filter);
                // The search stops after these iterations whether or not it reached the target; an
                // incomplete path is accepted below and completed through the queue.
                query.updateSlicedFindPath(QuickSearchIterations, nullptr);
                dtStatus status = agent.targetReplan ? query.finalizeSlicedFindPathPartial(path, pathCount, reqPath, &reqPathCount, QuickSearchResults)
                                                     : query.finalizeSlicedFindPath(reqPath, &reqPathCount, QuickSearchResults);
                if (!dtStatusFailed(status) && reqPathCount > 0)
                {
                    // The search ended short of the target, so the point of its last polygon
                    // nearest to the target becomes the interim goal.
                    if (reqPath[reqPathCount - 1] != agent.targetRef)
                    {
                        status = query.closestPointOnPoly(reqPath[reqPathCount - 1], agent.targetPos, reqPos, nullptr);
                        if (dtStatusFailed(status))
                            reqPathCount = 0;
                    }
                    else
                        dtVcopy(reqPos, agent.targetPos);
                }
                else
                    reqPathCount = 0;
                // No usable path came out. The corridor becomes the agent's own polygon with its
                // own position as the goal, so it holds its place and the queue can search from
                // there.
                if (!reqPathCount)
                {
                    dtVcopy(reqPos, agent.npos);
                    reqPath[0] = path[0];
                    reqPathCount = 1;
                }

                agent.corridor.setCorridor(reqPos, reqPath, reqPathCount);
                agent.boundary.reset();
                agent.partial = false;
                // A path that reaches the target polygon is finished. Otherwise the agent already
                // follows the partial path while it waits for the rest.
                if (reqPath[reqPathCount - 1] == agent.targetRef)
                {
                    agent.targetState = DT_CROWDAGENT_TARGET_VALID;
                    agent.targetReplanTime = 0.0;
                }
                else
                    agent.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
            // Not an else branch: agents sent here by the short search join in the same frame,
            // together with those left over from earlier frames.
            if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
                queued = Enqueue(&agent, queue, queued, PathMaxAgents, [](const dtCrowdAgent* a) { return a->targetReplanTime; });
        }

        for (int i = 0; i < queued; ++i)
        {
            dtCrowdAgent& agent = *queue[i];
            // The search starts at the end of the current corridor, not at the agent, so the agent
            // can keep walking meanwhile. If the queue has no free slot the reference is invalid,
            // the state stays as it is and the agent tries again next frame.
            agent.targetPathqRef = _pathQueue->request(agent.corridor.getLastPoly(), agent.targetRef, agent.corridor.getTarget(), agent.targetPos, Filter(agent));
            if (agent.targetPathqRef != DT_PATHQ_INVALID)
                agent.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        }

        // Comes after the new requests and before the collection, so a short search can be
        // requested, solved and applied within one frame.
        _pathQueue->update(MaxItersPerUpdate);

        for (int i = 0; i < _activeCount; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
                continue;
            dtStatus status = _pathQueue->getRequestStatus(agent.targetPathqRef);
            if (dtStatusFailed(status))
            {
                // Retried while the target is still on the mesh.
                agent.targetPathqRef = DT_PATHQ_INVALID;
                agent.targetState = agent.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
                agent.targetReplanTime = 0.0;
                continue;
            }
            // Neither failed nor done: the search is still running, and the agent keeps its
            // partial path for another frame.
            if (!dtStatusSucceed(status))
                continue;

            const dtPolyRef* path = agent.corridor.getPath();
            const int pathCount = agent.corridor.getPathCount();
            float targetPos[3];
            dtVcopy(targetPos, agent.targetPos);
            dtPolyRef* res = _pathResult.data();
            bool valid = true;
            int resCount = 0;
            // Fetching the result also frees the request's slot in the queue, so it can be done
            // once.
            status = _pathQueue->getPathResult(agent.targetPathqRef, res, &resCount, MaxPathResult);
            if (dtStatusFailed(status) || !resCount)
                valid = false;
            agent.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);

            // The request started at the end of the path as it was then; the agent has moved
            // on since, so the result is appended to the current path, which must still end there.
            if (valid && path[pathCount - 1] != res[0])
                valid = false;
            if (valid)
            {
                // With a single polygon in the corridor, the result begins with that polygon and
                // replaces the path as it is.
                if (pathCount > 1)
                {
                    // Cuts the far end when the joined path would exceed the buffer. With 100
                    // polygons in the corridor and 200 in the result, 99 + 200 is too many, so 157
                    // of the result are kept and the total is 256.
                    if ((pathCount - 1) + resCount > MaxPathResult)
                        resCount = MaxPathResult - (pathCount - 1);
                    // The result shifts back first, then the old path goes in front. The shared
                    // polygon is copied once: A B C and C D E become A B C D E. The other order
                    // would overwrite the result.
                    std::memmove(res + pathCount - 1, res, sizeof(dtPolyRef) * static_cast<std::size_t>(resCount));
                    std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<std::size_t>(pathCount - 1));
                    resCount += pathCount - 1;
                    // Drops there-and-back steps at the join.
                    for (int j = 0; j < resCount; ++j)
                    {
                        // For A B C B D, the two B around C match at j = 2. The tail moves down,
                        // leaving A B D, and j steps back so that the new join is tested for
                        // another such step.
                        if (j - 1 >= 0 && j + 1 < resCount && res[j - 1] == res[j + 1])
                        {
                            std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * static_cast<std::size_t>(resCount - (j + 1)));
                            resCount -= 2;
                            j -= 2;
                        }
                    }
                }
                // The path stops short of the target polygon, because it is partial or was cut, so
                // the corridor's goal is moved to the nearest point it can reach. The agent's
                // targetPos keeps the wish itself.
                if (res[resCount - 1] != agent.targetRef)
                {
                    float nearest[3];
                    status = query.closestPointOnPoly(res[resCount - 1], targetPos, nearest, nullptr);
                    if (dtStatusSucceed(status))
                        dtVcopy(targetPos, nearest);
                    else
                        valid = false;
                }
            }
            if (valid)
            {
                agent.corridor.setCorridor(targetPos, res, resCount);
                agent.boundary.reset();
                agent.targetState = DT_CROWDAGENT_TARGET_VALID;
            }
            else
                agent.targetState = DT_CROWDAGENT_TARGET_FAILED;
            // Restarted for success and failure alike, so the replan delay counts from this
            // result.
            agent.targetReplanTime = 0.0;
        }
    }

    // Improves the route of one agent's corridor with a local search, spreading the cost over
    // frames. Agents passed over keep their growing timers and come first later.
    void NavCrowdUpdate::OptimizeTopology(float dt)
    {
        if (!_activeCount)
            return;
        // One agent a frame, the one waiting longest.
        dtCrowdAgent* queue[1];
        int queued = 0;
        for (int i = 0; i < _activeCount; ++i)
        {
            dtCrowdAgent* agent = _active[static_cast<std::size_t>(i)];
            if (agent->state != DT_CROWDAGENT_STATE_WALKING || !Steered(*agent) || !(agent->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
                continue;
            // The timer runs only for walking, steered agents with the option set, and starts
            // again at zero after their turn.
            agent->topologyOptTime += dt;
            if (agent->topologyOptTime >= OptimizeTimeThreshold)
                queued = Enqueue(agent, queue, queued, 1, [](const dtCrowdAgent* a) { return a->topologyOptTime; });
        }
        for (int i = 0; i < queued; ++i)
        {
            queue[i]->corridor.optimizePathTopology(_workers.front().Query.get(), Filter(*queue[i]));
            queue[i]->topologyOptTime = 0;
        }
    }

    // Enters every active agent, also those not walking, so that others still find them as
    // neighbours.
    void NavCrowdUpdate::FillGrid()
    {
        _grid->clear();
        for (int i = 0; i < _activeCount; ++i)
        {
            const dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            const float* p = agent.npos;
            const float r = agent.params.radius;
            // The id is the position in _active, not the pool index, and must fit an unsigned
            // short. Height is left out, as the grid covers only the xz plane; Neighbours tests it
            // later.
            _grid->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
        }
    }

    // Refreshes the walls around each agent when needed, and its list of neighbours in every
    // frame.
    void NavCrowdUpdate::FindNeighbours(int begin, int end, Worker& worker)
    {
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            const dtQueryFilter* filter = Filter(agent);
            // The walls around are gathered again once the agent has moved a quarter of its range.
            const float updateThreshold = agent.params.collisionQueryRange * 0.25f;
            // Distances are compared squared. With a range of 12 the walls are collected again
            // after a move of more than 3. A boundary that was reset has its centre far away and
            // so passes this test too.
            if (dtVdist2DSqr(agent.npos, agent.boundary.getCenter()) > dtSqr(updateThreshold) || !agent.boundary.isValid(worker.Query.get(), filter))
                agent.boundary.update(agent.corridor.getFirstPoly(), agent.npos, agent.params.collisionQueryRange, worker.Query.get(), filter);
            agent.nneis = Neighbours(agent, agent.neis, _active.data(), *_grid);
            // Turns positions in _active into pool indices, because later stages look neighbours
            // up in the pool. The third active agent, stored in pool slot 7, changes from 2 to 7.
            for (int j = 0; j < agent.nneis; ++j)
                agent.neis[j].idx = IndexOf(_active[static_cast<std::size_t>(agent.neis[j].idx)]);
        }
    }

    // Finds the next turns of the path. It must precede Steer, which takes its direction from
    // cornerVerts.
    void NavCrowdUpdate::FindCorners(int begin, int end, Worker& worker)
    {
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING || !Steered(agent))
                continue;
            const dtQueryFilter* filter = Filter(agent);
            agent.ncorners = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, worker.Query.get(), filter);
            // Cuts the corner when the one after it is in sight.
            if ((agent.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && agent.ncorners > 0)
            {
                const float* target = &agent.cornerVerts[dtMin(1, agent.ncorners - 1) * 3];
                // This shortens the corridor but leaves cornerVerts as they are, so the agent
                // steers by the corners found above and benefits from the shortcut in the next
                // frame.
                agent.corridor.optimizePathVisibility(target, agent.params.pathOptimizationRange, worker.Query.get(), filter);
            }
        }
    }

    // Produces the desired velocity, dvel, from the path or the requested velocity, plus
    // separation. It writes nothing that other agents read in the same loop.
    void NavCrowdUpdate::Steer(int begin, int end)
    {
        const dtCrowdAgent* all = _crowd->getEditableAgent(0);
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING || agent.targetState == DT_CROWDAGENT_TARGET_NONE)
                continue;
            float dvel[3] = {0, 0, 0};
            if (agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            {
                // In this state targetPos holds the requested velocity, so it is copied directly
                // and its length is the desired speed.
                dtVcopy(dvel, agent.targetPos);
                agent.desiredSpeed = dtVlen(agent.targetPos);
            }
            else
            {
                if (agent.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
                    SmoothSteerDirection(agent, dvel);
                else
                    StraightSteerDirection(agent, dvel);
                // Slows down within two radii of the path's end.
                const float slowDownRadius = agent.params.radius * 2;
                // With radius 0.5 the braking distance is 1. At 0.25 from the path's end the scale
                // is 0.25, and a maximum speed of 4 becomes 1. The desiredSpeed stays at the
                // maximum; only the vector is shortened.
                const float speedScale = DistanceToGoal(agent, slowDownRadius) / slowDownRadius;
                agent.desiredSpeed = agent.params.maxSpeed;
                dtVscale(dvel, dvel, agent.desiredSpeed * speedScale);
            }

            if (agent.params.updateFlags & DT_CROWD_SEPARATION)
            {
                const float separationDist = agent.params.collisionQueryRange;
                const float invSeparationDist = 1.0f / separationDist;
                const float separationWeight = agent.params.separationWeight;
                float w = 0;
                float disp[3] = {0, 0, 0};
                for (int j = 0; j < agent.nneis; ++j)
                {
                    const dtCrowdAgent& neighbour = all[agent.neis[j].idx];
                    float diff[3];
                    dtVsub(diff, agent.npos, neighbour.npos);
                    diff[1] = 0;
                    const float distSqr = dtVlenSqr(diff);
                    // At practically the same spot there is no direction to push in, and the
                    // division by the distance below would fail.
                    if (distSqr < 0.00001f)
                        continue;
                    if (distSqr > dtSqr(separationDist))
                        continue;
                    const float dist = dtMathSqrtf(distSqr);
                    // The push fades from full weight close by to zero at the range. With a range
                    // of 4 and a distance of 2 it is 1 - 0.25 = 0.75 of the weight. Dividing by
                    // dist below makes diff a unit vector.
                    const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                    dtVmad(disp, disp, diff, weight / dist);
                    w += 1.0f;
                }
                if (w > 0.0001f)
                {
                    // Adds the average push, not the sum, so many neighbours do not push harder
                    // than a few.
                    dtVmad(dvel, dvel, disp, 1.0f / w);
                    // No faster than the desired speed.
                    const float speedSqr = dtVlenSqr(dvel);
                    // The scale is the ratio of the squares, without a root, so a velocity that is
                    // too fast ends below the desired speed: at speed 4 with 2 desired, 4 / 16
                    // gives a factor of 0.25 and a speed of 1.
                    const float desiredSqr = dtSqr(agent.desiredSpeed);
                    if (speedSqr > desiredSqr)
                        dtVscale(dvel, dvel, desiredSqr / speedSqr);
                }
            }
            dtVcopy(agent.dvel, dvel);
        }
    }

    // Picks nvel, the velocity nearest the desired one that avoids neighbours and walls, by
    // sampling candidates. Agents without avoidance take their desired velocity unchanged.
    void NavCrowdUpdate::PlanVelocities(int begin, int end, Worker& worker)
    {
        const dtCrowdAgent* all = _crowd->getEditableAgent(0);
        dtObstacleAvoidanceQuery& avoidance = *worker.Avoidance;
        int samples = 0;
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            if (!(agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
            {
                dtVcopy(agent.nvel, agent.dvel);
                continue;
            }
            // The query object serves many agents in turn, so the obstacles of the previous one
            // must be cleared first.
            avoidance.reset();
            for (int j = 0; j < agent.nneis; ++j)
            {
                const dtCrowdAgent& neighbour = all[agent.neis[j].idx];
                avoidance.addCircle(neighbour.npos, neighbour.params.radius, neighbour.vel, neighbour.dvel);
            }
            // Only the walls the agent faces.
            for (int j = 0; j < agent.boundary.getSegmentCount(); ++j)
            {
                const float* s = agent.boundary.getSegment(j);
                // The sign of the area tells on which side of the wall the agent stands; walls
                // seen from behind are left out.
                if (dtTriArea2D(agent.npos, s, s + 3) < 0.0f)
                    continue;
                avoidance.addSegment(s, s + 3);
            }
            const dtObstacleAvoidanceParams* params = _crowd->getObstacleAvoidanceParams(agent.params.obstacleAvoidanceType);
            // Writes the chosen velocity into nvel and returns the number of samples tried.
            samples += avoidance.sampleVelocityAdaptive(agent.npos, agent.params.radius, agent.desiredSpeed, agent.vel, agent.dvel, agent.nvel, params, nullptr);
        }
        // Added rather than assigned, because one worker can run several blocks in the same loop.
        worker.Samples += samples;
    }

    // Turns the planned velocity into movement. The position may leave the mesh here;
    // MoveAlongSurface brings it back at the end of the frame.
    void NavCrowdUpdate::Integrate(int begin, int end, float dt)
    {
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            // The velocity turns towards the planned one at most by the acceleration.
            const float maxDelta = agent.params.maxAcceleration * dt;
            float dv[3];
            dtVsub(dv, agent.nvel, agent.vel);
            const float ds = dtVlen(dv);
            // With an acceleration of 8 and dt of 0.1 the velocity may change by 0.8, so a wanted
            // change of 2 is scaled by 0.4. The test also keeps a zero difference out of the
            // division.
            if (ds > maxDelta)
                dtVscale(dv, dv, maxDelta / ds);
            dtVadd(agent.vel, agent.vel, dv);
            // A tiny remaining velocity is set to zero, so a standing agent does not creep.
            if (dtVlen(agent.vel) > 0.0001f)
                dtVmad(agent.npos, agent.npos, agent.vel, dt);
            else
                dtVset(agent.vel, 0, 0, 0);
        }
    }

    // Computes the push that separates overlapping agents and stores it in disp without moving
    // anyone. The neighbour lists are those of FindNeighbours and are not renewed between
    // iterations.
    void NavCrowdUpdate::ResolveCollisions(int begin, int end)
    {
        const dtCrowdAgent* all = _crowd->getEditableAgent(0);
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            const int self = IndexOf(&agent);
            dtVset(agent.disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < agent.nneis; ++j)
            {
                const dtCrowdAgent& neighbour = all[agent.neis[j].idx];
                float diff[3];
                dtVsub(diff, agent.npos, neighbour.npos);
                diff[1] = 0;
                // Holds the squared distance until the root is taken below, which agents that do
                // not touch never reach.
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(agent.params.radius + neighbour.params.radius))
                    continue;
                dist = dtMathSqrtf(dist);
                // Radii of 0.5 each at a distance of 0.8 overlap by 0.2. The factor becomes (1 /
                // 0.8) * 0.1 * 0.7 = 0.0875, which times diff is a push of 0.07. The other agent
                // does the same, so one pass closes 0.14 and the next passes work on the rest.
                float pen = (agent.params.radius + neighbour.params.radius) - dist;
                // Without a usable direction the agent moves at right angles to its own desired
                // velocity. The pool index chooses the side, so two agents with the same desired
                // velocity part instead of moving together.
                if (dist < 0.0001f)
                {
                    // On top of each other: the two push apart in opposite directions.
                    if (self > agent.neis[j].idx)
                        dtVset(diff, -agent.dvel[2], 0, agent.dvel[0]);
                    else
                        dtVset(diff, agent.dvel[2], 0, -agent.dvel[0]);
                    pen = 0.01f;
                }
                else
                    pen = (1.0f / dist) * (pen * 0.5f) * CollisionResolveFactor;
                dtVmad(agent.disp, agent.disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f)
            {
                // Averages the pushes, so that an agent squeezed by several others is not thrown
                // far in one pass.
                const float iw = 1.0f / w;
                dtVscale(agent.disp, agent.disp, iw);
            }
        }
    }

    // Brings the positions left by integration and collisions back onto the mesh and moves the
    // corridor's start along.
    void NavCrowdUpdate::MoveAlongSurface(int begin, int end, Worker& worker)
    {
        for (int i = begin; i < end; ++i)
        {
            dtCrowdAgent& agent = *_active[static_cast<std::size_t>(i)];
            if (agent.state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            // The corridor moves from its last position towards npos and can be stopped by the
            // mesh's edge. The point it reached is therefore copied back, and agent and corridor
            // agree again.
            agent.corridor.movePosition(agent.npos, worker.Query.get(), Filter(agent));
            dtVcopy(agent.npos, agent.corridor.getPos());
            // Without a path the corridor is kept to the agent's polygon.
            if (!Steered(agent))
            {
                // Otherwise the corridor would keep the polygons the agent has crossed, although
                // no path is being followed.
                agent.corridor.reset(agent.corridor.getFirstPoly(), agent.npos);
                agent.partial = false;
            }
        }
    }
}
