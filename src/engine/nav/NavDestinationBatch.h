// Destinations of many agents set at once, each as NavMeshAgent::SetDestinations sets it,
// the path searches spread over a worker pool. The requests are taken in the order added:
// what logs, repairs, snaps onto the mesh or recovers an agent runs on the caller in that
// order; then the searches, which touch nothing but their own agent, run on the workers,
// each with its thread's own navigation query. The agents end exactly as the calls one
// after another leave them, on any pool.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavDestinationGoals.h"

namespace Engine
{
    class NavCrowd;
    class NavMeshAgent;
    class WorkerPool;
    struct NavPoint;

    class NavDestinationBatch
    {
    public:
        NavDestinationBatch();
        ~NavDestinationBatch();
        NavDestinationBatch(const NavDestinationBatch&) = delete;
        NavDestinationBatch& operator=(const NavDestinationBatch&) = delete;

        // Forgets the requests and results of the last batch.
        void Clear();
        // SetDestinations(targets) for `agent` at the next Run; the targets are copied. The
        // agent must stay in its world until then.
        void Add(NavMeshAgent& agent, std::span<const glm::vec3> targets);
        [[nodiscard]] int Count() const { return static_cast<int>(_requests.size()); }

        // Sets the destinations of every request since Clear, the searches on the shared
        // pool or on `workers`.
        void Run();
        void Run(WorkerPool& workers);
        // What SetDestinations returned for request `request` of the last Run.
        [[nodiscard]] bool Planned(int request) const { return _requests[static_cast<std::size_t>(request)].Planned; }

    private:
        struct Request
        {
            NavMeshAgent* Agent = nullptr;
            std::size_t TargetBegin = 0;
            std::size_t TargetCount = 0;
            NavCrowd* Crowd = nullptr;
            NavDestinationGoals Goals;
            bool Planned = false;
        };

        // The searches of the requests left to the workers; on the caller when one agent
        // has two of them, which must follow each other.
        void Search(WorkerPool& workers);

        std::vector<Request> _requests;
        std::vector<glm::vec3> _targets;
        std::vector<NavPoint> _goals;                 // the snapped goals of every request
        std::vector<std::size_t> _searches;           // requests left to the workers
        std::vector<const NavMeshAgent*> _searchers;  // their agents, sorted
    };
}
