// Voxelizes one tile of the input geometry into the compressed height layers the tile
// cache stores; obstacles are later carved into those layers.
#pragma once

#include <vector>

#include "engine/nav/NavBuildHooks.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGrid.h"

namespace Engine
{
    // One compressed layer, allocated with dtAlloc; the tile cache takes it over.
    struct NavLayerData
    {
        unsigned char* Data = nullptr;
        int Size = 0;
    };

    class NavTileBuilder
    {
    public:
        // Sorts the geometry into tiles. @warning `geometry` must outlive the builder.
        NavTileBuilder(const NavGeometry& geometry, const NavGrid& grid);

        // Appends the layers of tile (tx, tz); false (logged) when Recast fails.
        bool Build(int tx, int tz, NavCopyCompressor& compressor, std::vector<NavLayerData>& out);

    private:
        struct PreparedBox
        {
            glm::vec3 Center;
            glm::quat Inverse;
            glm::vec3 HalfExtents;
            glm::vec2 Min;  // XZ bounds
            glm::vec2 Max;
            float Top;
            float Bottom;
            unsigned char Area;
            std::vector<float> Footprint;  // convex XZ hull, (x, y, z) per vertex
        };

        void Rasterize(struct rcHeightfield& hf, int tile);
        void RasterizeBox(struct rcHeightfield& hf, const PreparedBox& box);
        void Bucket(const glm::vec2& min, const glm::vec2& max, std::vector<std::vector<int>>& buckets, int item) const;

        const NavGeometry& _geometry;
        NavGrid _grid;
        NavBuildContext _context;
        std::vector<unsigned char> _triangleAreas;
        std::vector<PreparedBox> _boxes;
        std::vector<std::vector<int>> _trianglesByTile;
        std::vector<std::vector<int>> _boxesByTile;  // walkable boxes first
        std::vector<int> _tileTriangles;             // scratch: index triples of one tile
        std::vector<unsigned char> _tileAreas;
    };
}
