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
#include "engine/nav/NavPath.h"

namespace Engine
{
    class NavMeshAgent;
    class NavTiledMesh;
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
        // Repairs every agent not repaired since the last change.
        void RepairPaths();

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

        void Step(float dt);

    private:
        struct Steering
        {
            float MaxSpeed;
            bool Avoid;
        };
        struct CrowdDeleter
        {
            void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
        };

        bool Create(int capacity);
        bool Place(NavMeshAgent& agent, const glm::vec3& position);
        void Leave(NavMeshAgent& agent);
        void Grow();
        // Closes the gaps agents left in the list, keeping its order.
        void Compact();
        // Path to `goal`; `reuse` lets a goal that moved a little slide the current path's end.
        bool Plan(const NavMeshAgent& agent, const NavPoint& goal, bool reuse);
        bool Replan(const NavMeshAgent& agent);
        void Repair(const NavMeshAgent& agent);
        [[nodiscard]] Steering Steer(NavMeshAgent& agent, dtCrowdAgent& state);
        void Arrive(NavMeshAgent& agent, dtCrowdAgent& state);
        void Write(NavMeshAgent& agent, const dtCrowdAgent& state, float dt);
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
    };
}
