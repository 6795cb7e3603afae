// Constants and small helpers shared by the crowd's source files.
#pragma once

#include <limits>

#include <glm/glm.hpp>

#include <DetourCommon.h>
#include <DetourCrowd.h>

namespace Engine::NavCrowdCommon
{
    constexpr int MinCapacity = 64;
    constexpr float MaxAgentRadius = 2.0f;
    constexpr float MinRadius = 0.05f;
    constexpr float PlacementDistance = 2.0f;
    // An agent whose ground was carved away is put on the nearest ground this close.
    constexpr float RecoveryDistance = 10.0f;
    constexpr float DestinationSnapDistance = 100.0f;
    // A goal that moved less than this slides the end of the current path.
    constexpr float ReuseDistance = 1.0f;
    // The path corridor holds fewer polygons than the crowd's path buffer of 256.
    constexpr int MaxPathPolys = 255;
    constexpr int MaxStraightPoints = 256;
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Far more than a path's end can lie from its target once clamped onto the last polygon.
    constexpr float EndSlack = 0.5f;

    inline glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

    inline void Copy(const glm::vec3& from, float* to)
    {
        to[0] = from.x;
        to[1] = from.y;
        to[2] = from.z;
    }

    // The crowd's own path request is still running.
    inline bool Pending(const dtCrowdAgent& state)
    {
        return state.targetState == DT_CROWDAGENT_TARGET_REQUESTING || state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    inline void StopMoving(dtCrowdAgent& state)
    {
        dtVset(state.vel, 0.0f, 0.0f, 0.0f);
        dtVset(state.nvel, 0.0f, 0.0f, 0.0f);
        dtVset(state.dvel, 0.0f, 0.0f, 0.0f);
        state.desiredSpeed = 0.0f;
    }

    // The crowd's avoidance qualities Low, Medium, Good, High (more velocity samples each) and
    // its one query filter, walking what the mesh's own filter walks.
    inline void Configure(dtCrowd& crowd, const dtQueryFilter& meshFilter)
    {
        const unsigned char samples[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i)
        {
            dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
            params.velBias = 0.5f;
            params.adaptiveDivs = samples[i][0];
            params.adaptiveRings = samples[i][1];
            params.adaptiveDepth = samples[i][2];
            crowd.setObstacleAvoidanceParams(i, &params);
        }
        dtQueryFilter* filter = crowd.getEditableFilter(0);
        filter->setIncludeFlags(meshFilter.getIncludeFlags());
        filter->setExcludeFlags(0);
    }
}
