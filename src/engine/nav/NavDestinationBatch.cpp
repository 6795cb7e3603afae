// The caller's pass over the requests, then the searches on the pool.
#include "engine/nav/NavDestinationBatch.h"

#include <algorithm>

#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTiledMesh.h"

namespace Engine
{
    namespace
    {
        // A worker takes at least this many requests: a search costs a few microseconds,
        // so a handful is not worth waking the pool for.
        constexpr int RequestsPerBlock = 4;
    }

    NavDestinationBatch::NavDestinationBatch() = default;
    NavDestinationBatch::~NavDestinationBatch() = default;

    void NavDestinationBatch::Clear()
    {
        _requests.clear();
        _targets.clear();
    }

    void NavDestinationBatch::Add(NavMeshAgent& agent, std::span<const glm::vec3> targets)
    {
        Request& request = _requests.emplace_back();
        request.Agent = &agent;
        request.TargetBegin = _targets.size();
        request.TargetCount = targets.size();
        _targets.insert(_targets.end(), targets.begin(), targets.end());
    }

    void NavDestinationBatch::Run() { Run(WorkerPool::Shared()); }

    void NavDestinationBatch::Run(WorkerPool& workers)
    {
        _goals.clear();
        _searches.clear();
        // A search left to the workers starts from a valid polygon and moves no start, and
        // nothing on the caller reads what it writes: a later request of the same agent finds
        // its start as valid, and is searched after it (Search).
        for (std::size_t i = 0; i < _requests.size(); ++i)
        {
            Request& request = _requests[i];
            request.Planned = false;
            // As any agent call: the world brought up to date, the agent repaired.
            request.Crowd = request.Agent->Crowd();
            if (!request.Crowd)
                continue;
            const std::span<const glm::vec3> targets(_targets.data() + request.TargetBegin, request.TargetCount);
            request.Goals = request.Crowd->SnapDestinations(*request.Agent, targets, _goals);
            if (request.Goals.Count == 0)
                request.Planned = request.Goals.Result;
            else if (request.Goals.StartValid && request.Crowd->EnsurePlanners(workers.Threads()))
                _searches.push_back(i);
            else
                request.Planned = request.Crowd->PlanDestinations(*request.Agent, _goals, request.Goals, request.Crowd->Planner(0));
        }
        Search(workers);
    }

    void NavDestinationBatch::Search(WorkerPool& workers)
    {
        const auto search = [this](std::size_t i, int worker)
        {
            Request& request = _requests[i];
            request.Planned = request.Crowd->PlanDestinations(*request.Agent, _goals, request.Goals, request.Crowd->Planner(worker));
        };
        _searchers.clear();
        for (const std::size_t i : _searches)
            _searchers.push_back(_requests[i].Agent);
        std::ranges::sort(_searchers);
        if (std::ranges::adjacent_find(_searchers) != _searchers.end())
        {
            for (const std::size_t i : _searches)
                search(i, 0);
            return;
        }
        workers.ParallelFor(static_cast<int>(_searches.size()), RequestsPerBlock,
                            [this, &search](int begin, int end, int worker)
                            {
                                for (int k = begin; k < end; ++k)
                                    search(_searches[static_cast<std::size_t>(k)], worker);
                            });
    }
}
