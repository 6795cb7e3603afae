// How walkable geometry becomes a navigation mesh: voxel size, the agent the mesh is
// eroded for, tiling, and the capacities fixed when the mesh is built.
#pragma once

namespace Engine
{
    struct NavBuildSettings
    {
        float CellSize = 0.25f;       // horizontal voxel size, world units
        float CellHeight = 0.2f;      // vertical voxel size
        float AgentRadius = 0.5f;     // walkable area keeps this far from walls and obstacles, whatever the agents' own Radius
        float AgentHeight = 2.0f;     // clearance needed above walkable ground
        float AgentMaxClimb = 0.4f;   // highest step an agent walks up
        float AgentMaxSlope = 45.0f;  // steepest walkable slope, degrees
        float MinRegionArea = 2.0f;   // islands smaller than this (square units) are dropped
        float MaxEdgeError = 1.3f;    // how far simplified borders may stray from the voxels
        int TileSize = 64;            // cells per tile side; obstacles rebuild whole tiles
        int MaxObstacles = 2048;      // temporary obstacles carved at the same time
    };
}
