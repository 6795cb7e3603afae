// The agents of one navigation world on a Detour crowd: placement, paths found at once,
// braking to the stopping distance, stop and resume, warps, and the per-frame move that
// writes the agents' transforms.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include <DetourCrowd.h>

#include "engine/nav/NavCrowdUpdate.h"
#include "engine/nav/NavDestinationGoals.h"
#include "engine/nav/NavPath.h"

namespace Engine
{
    class NavDestinationBatch;
    class NavMeshAgent;
    class NavTiledMesh;
    class Transform;
    class WorkerPool;
    struct NavPoint;

    class NavCrowd
    {
    public:
        NavCrowd();
        ~NavCrowd();
        NavCrowd(const NavCrowd&) = delete;
        NavCrowd& operator=(const NavCrowd&) = delete;

        // Moves every agent onto `mesh` (nullptr: off any mesh); destinations are kept and
        // searched again.
        void Attach(NavTiledMesh* mesh);
        // Tiles were rebuilt. Each agent is repaired once, before its next use or at the next
        // Step, however many times tiles change in between: an agent whose polygon vanished is
        // put back on the mesh, and a path whose corridor crosses a rebuilt tile is searched
        // again. Paths that cross no rebuilt tile are kept as they are.
        void TilesChanged();
        void RepairBeforeUse(const NavMeshAgent& agent);
        // Repairs every agent not repaired since the last change, the checks spread over `workers`.
        void RepairPaths(WorkerPool& workers);

        void Add(NavMeshAgent& agent);
        void Remove(NavMeshAgent& agent);
        [[nodiscard]] int PlacedCount() const;
        // Paths searched again because their corridor crossed a rebuilt tile, since the start.
        [[nodiscard]] long long RepairedPathCount() const { return _repairedPaths; }
        // Every registered agent in the order they joined, with nullptr where one left.
        [[nodiscard]] const std::vector<NavMeshAgent*>& Agents() const { return _agents; }

        bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
        bool SetDestinations(NavMeshAgent& agent, std::span<const glm::vec3> targets);
        void ResetPath(NavMeshAgent& agent);
        [[nodiscard]] bool HasPath(const NavMeshAgent& agent) const;
        [[nodiscard]] bool PathPending(const NavMeshAgent& agent) const;
        [[nodiscard]] NavPathStatus PathStatus(const NavMeshAgent& agent) const;
        [[nodiscard]] float RemainingDistance(const NavMeshAgent& agent);
        [[nodiscard]] bool RemainingDistanceAtMost(const NavMeshAgent& agent, float distance);
        [[nodiscard]] glm::vec3 Velocity(const NavMeshAgent& agent) const;
        void Halt(NavMeshAgent& agent);
        bool Warp(NavMeshAgent& agent, const glm::vec3& position);
        void Move(NavMeshAgent& agent, const glm::vec3& offset);

        // Moves the agents by `dt`, their own work spread over `workers` (the shared pool by
        // default); any pool gives the same result.
        void Step(float dt);
        void Step(float dt, WorkerPool& workers);

    private:
        friend class NavDestinationBatch;
        struct Steering
        {
            float MaxSpeed;
            bool Avoid;
        };
        struct CrowdDeleter
        {
            void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
        };
        struct QueryDeleter
        {
            void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
        };

        bool Create(int capacity);
        bool Place(NavMeshAgent& agent, const glm::vec3& position);
        void Leave(NavMeshAgent& agent);
        void Grow();
        // Closes the gaps agents left in the list, keeping its order.
        void Compact();
        // The first half of SetDestinations, on the caller: the checks that log, the snaps
        // (appended to `goals`) and the rare fallback that makes every call.
        NavDestinationGoals SnapDestinations(NavMeshAgent& agent, std::span<const glm::vec3> targets, std::vector<NavPoint>& goals);
        // The second half: the searches, touching only the agent's own state and `query`.
        bool PlanDestinations(NavMeshAgent& agent, std::span<const NavPoint> goals, const NavDestinationGoals& destination, dtNavMeshQuery& query);
        // Path to `goal`; `reuse` lets a goal that moved a little slide the current path's end.
        // An invalid start is recovered through the mesh's nearest-point search, which is for
        // the caller only; with a valid start the call reads the mesh and writes the agent.
        bool Plan(const NavMeshAgent& agent, const NavPoint& goal, bool reuse, dtNavMeshQuery& query);
        // A query for each of `threads` pool threads to search with, made as the mesh's own
        // (the same node count gives the same paths); false when out of memory.
        bool EnsurePlanners(int threads);
        // Pool thread `worker`'s query (0, the caller: the mesh's own).
        [[nodiscard]] dtNavMeshQuery& Planner(int worker) const;
        // A new search to the agent's destination, on the caller.
        bool Replan(const NavMeshAgent& agent);
        // Its first half: the destination snapped onto the mesh, or none (the target marked failed).
        std::optional<NavPoint> ReplanGoal(const NavMeshAgent& agent);
        // What a repair has to do: nothing but mark the agent (off the crowd), drop its
        // remembered distance, put it back on the mesh (and search again), or search again.
        enum class RepairKind : unsigned char
        {
            Done,
            Mark,
            Forget,
            Recover,
            Search
        };
        void Repair(const NavMeshAgent& agent);
        // Reads only the agent and the mesh: safe on any worker.
        [[nodiscard]] RepairKind RepairNeeded(const NavMeshAgent& agent) const;
        // What a repair does on the caller (marks, snaps, recoveries); the goal of the search
        // still to make, if one is.
        std::optional<NavPoint> PrepareRepair(const NavMeshAgent& agent, RepairKind kind);
        [[nodiscard]] Steering Steer(NavMeshAgent& agent, dtCrowdAgent& state);
        // `query` is the running thread's own: moving a corridor uses the query's node pool.
        void Arrive(NavMeshAgent& agent, dtCrowdAgent& state, dtNavMeshQuery& query);
        void Write(NavMeshAgent& agent, const dtCrowdAgent& state, float dt);
        // Whether an object above `transform` has an agent, whose write-back moves it too.
        [[nodiscard]] bool BelowAgent(const Transform& transform);
        // Arrival and the write-back of the agents [begin, end) on pool thread `worker`.
        void Settle(int begin, int end, int worker, float dt);
        [[nodiscard]] dtCrowdAgentParams Params(const NavMeshAgent& agent, const Steering& steering) const;
        [[nodiscard]] dtCrowdAgent* State(const NavMeshAgent& agent) const;
        // False (logged once) for an agent off the mesh.
        bool OnMesh(NavMeshAgent& agent);

        NavTiledMesh* _mesh = nullptr;
        std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
        // The crowd's frame, run over the shared worker pool.
        NavCrowdUpdate _update;
        int _capacity = 0;
        int _placed = 0;
        unsigned int _tileChanges = 0;
        bool _repairPending = false;
        long long _repairedPaths = 0;
        std::vector<NavMeshAgent*> _agents;  // every registered agent, placed or not; nullptr where one left
        int _vacant = 0;                     // such gaps
        std::vector<NavMeshAgent*> _slots;   // crowd slot -> agent
        std::vector<NavPoint> _goals;        // scratch of SetDestinations
        std::vector<std::unique_ptr<dtNavMeshQuery, QueryDeleter>> _planners;  // of pool threads 1, 2, ...
        std::vector<RepairKind> _repairs;  // scratch of RepairPaths, by list index
        // Scratch of RepairPaths: the searches left to the workers, agent and goal.
        std::vector<const NavMeshAgent*> _repairAgents;
        std::vector<NavPoint> _repairGoals;
        std::vector<const Transform*> _plainAncestors;  // scratch of Step: parents with no agent at or above them
    };
}
