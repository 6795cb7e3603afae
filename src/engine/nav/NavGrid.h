// The voxel grid a navigation mesh is built on, derived once from the build settings and
// the bounds of the input geometry.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct NavGrid
    {
        glm::vec3 Origin{0.0f};  // min corner of tile (0, 0); height aligned to the reference surface
        float MaxY = 0.0f;
        int TilesX = 0;
        int TilesZ = 0;
        int TileSize = 0;        // cells
        int Border = 0;          // extra cells voxelized around each tile
        float Cs = 0.0f;
        float Ch = 0.0f;
        int WalkableHeight = 0;  // cells
        int WalkableClimb = 0;   // cells
        int WalkableRadius = 0;  // cells
        int MinRegionArea = 0;   // cells
        float WalkableSlopeCos = 0.0f;
        float MaxError = 0.0f;

        [[nodiscard]] float TileWorldSize() const { return TileSize * Cs; }
        // World min corner of tile (tx, tz) without its border.
        [[nodiscard]] glm::vec3 TileMin(int tx, int tz) const
        {
            return {Origin.x + tx * TileWorldSize(), Origin.y, Origin.z + tz * TileWorldSize()};
        }
    };
}
