// One frame of a Detour crowd's agents, computed step for step as the crowd's own update
// computes it, with the phases that treat each agent on its own spread over a worker pool.
// The crowd keeps the agents, their settings, filters and avoidance configurations; this
// holds what the update uses besides: the proximity grid, the path queue, a navigation
// query and an avoidance query per worker.
#pragma once

#include <memory>
#include <vector>

#include <DetourCrowd.h>

namespace Engine
{
    class WorkerPool;

    class NavCrowdUpdate
    {
    public:
        static constexpr int DefaultAgentsPerBlock = 32;

        // A worker takes at least `agentsPerBlock` agents of a loop, so that small crowds stay
        // on the calling thread.
        explicit NavCrowdUpdate(int agentsPerBlock = DefaultAgentsPerBlock);
        ~NavCrowdUpdate();
        NavCrowdUpdate(const NavCrowdUpdate&) = delete;
        NavCrowdUpdate& operator=(const NavCrowdUpdate&) = delete;

        // For `crowd`, initialised on `mesh`. False when the scratch cannot be allocated.
        bool Init(dtCrowd& crowd, dtNavMesh& mesh);
        // Nothing happens before a successful Init.
        void Update(float dt, WorkerPool& workers);
        // Velocity samples the avoidance took in the last update.
        [[nodiscard]] int VelocitySampleCount() const { return _velocitySamples; }

    private:
        struct Deleters
        {
            void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
            void operator()(dtObstacleAvoidanceQuery* p) const { dtFreeObstacleAvoidanceQuery(p); }
            void operator()(dtProximityGrid* p) const { dtFreeProximityGrid(p); }
        };
        struct Worker
        {
            std::unique_ptr<dtNavMeshQuery, Deleters> Query;
            std::unique_ptr<dtObstacleAvoidanceQuery, Deleters> Avoidance;
            int Samples = 0;
        };

        bool EnsureWorkers(int count);
        void CheckPathValidity(int begin, int end, float dt, Worker& worker);
        void UpdateMoveRequests();
        void OptimizeTopology(float dt);
        void FillGrid();
        void FindNeighbours(int begin, int end, Worker& worker);
        void FindCorners(int begin, int end, Worker& worker);
        void Steer(int begin, int end);
        void PlanVelocities(int begin, int end, Worker& worker);
        void Integrate(int begin, int end, float dt);
        void ResolveCollisions(int begin, int end);
        void Displace(int begin, int end);
        void MoveAlongSurface(int begin, int end, Worker& worker);
        [[nodiscard]] const dtQueryFilter* Filter(const dtCrowdAgent& agent) const;
        [[nodiscard]] int IndexOf(const dtCrowdAgent* agent) const;

        int _agentsPerBlock;
        int _cheapAgentsPerBlock;
        dtCrowd* _crowd = nullptr;
        dtNavMesh* _mesh = nullptr;
        std::unique_ptr<dtProximityGrid, Deleters> _grid;
        std::unique_ptr<dtPathQueue> _pathQueue;
        std::vector<Worker> _workers;
        std::vector<dtCrowdAgent*> _active;  // this update's agents, by slot
        std::vector<dtPolyRef> _pathResult;
        int _activeCount = 0;
        int _velocitySamples = 0;
        bool _warnedWorkers = false;
    };
}
