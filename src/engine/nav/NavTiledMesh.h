// One level's navigation mesh: the tile cache holding the voxelized layers, the Detour
// mesh built from them, temporary obstacles carved into it, and geometric queries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include "engine/nav/NavBuildHooks.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCarveShape.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavMeshTriangulation.h"
#include "engine/nav/NavObstacleSet.h"
#include "engine/nav/NavPath.h"

namespace Engine
{
    // A point on the mesh with its polygon.
    struct NavPoint
    {
        dtPolyRef Ref = 0;
        glm::vec3 Position{0.0f};
        float Distance = 0.0f;
    };

    class NavTiledMesh
    {
    public:
        NavTiledMesh();
        ~NavTiledMesh();
        NavTiledMesh(const NavTiledMesh&) = delete;
        NavTiledMesh& operator=(const NavTiledMesh&) = delete;

        // Voxelizes every tile; the Detour tiles follow in the next Update so that
        // obstacles added meanwhile are carved in the first pass. False (logged) when no
        // mesh can be made.
        bool Build(const NavGeometry& geometry, const NavBuildSettings& settings);

        // 0 (logged, naming `owner`) when the obstacle cannot be added.
        dtObstacleRef AddObstacle(const NavCarveShape& shape, const std::string& owner);
        void RemoveObstacle(dtObstacleRef ref);
        // Applies every obstacle change since the last update, rebuilding each touched tile
        // once, and builds missing tiles; true when Detour tiles changed (polygon references
        // held elsewhere may then be stale).
        bool Update();

        // Exactly the nearest point of the mesh within maxDistance of `point`. Answers are
        // remembered until a tile changes. @warning Not for concurrent callers.
        [[nodiscard]] std::optional<NavPoint> Nearest(const glm::vec3& point, float maxDistance) const;
        [[nodiscard]] NavMeshTriangulation Triangulation() const;
        // Each end is first moved onto the mesh within snapDistance.
        [[nodiscard]] NavPath FindPath(const glm::vec3& from, const glm::vec3& to, float snapDistance);

        [[nodiscard]] dtNavMesh* Detour() const { return _navMesh.get(); }
        [[nodiscard]] dtNavMeshQuery& Query() const { return *_query; }
        [[nodiscard]] const dtQueryFilter& Filter() const { return _filter; }

    private:
        // Decompresses the tile's layer, marks the obstacles carving it and replaces its Detour tile.
        bool RebuildTile(dtCompressedTileRef ref);
        void RebuildQueuedTiles();
        void BuildMissingTiles();
        // The vertical extent of the polygons, recomputed after tiles change.
        void UpdateHeightRange() const;
        [[nodiscard]] std::optional<NavPoint> NearestFromAbove(const glm::vec3& point, float gap, float maxDistance) const;
        [[nodiscard]] std::optional<NavPoint> Search(const glm::vec3& point, float maxDistance) const;

        // Recent nearest-point answers: agents snap the same targets (a unit chased by many,
        // a prop standing still) frame after frame. Keyed by the exact query; emptied
        // whenever a Detour tile changes.
        struct NearestEntry
        {
            std::uint64_t Generation = 0;  // 0: empty
            std::uint32_t Key[4] = {};     // the bits of the point and the distance
            std::optional<NavPoint> Answer;
        };
        static constexpr std::size_t NearestCacheSize = 256;
        mutable std::array<NearestEntry, NearestCacheSize> _nearest{};
        std::uint64_t _generation = 1;

        struct Deleters
        {
            void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
            void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
            void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
        };

        NavBuildSettings _settings;
        NavGrid _grid;
        dtTileCacheAlloc _allocator;
        NavCopyCompressor _compressor;
        NavPolyFlagsProcess _process;
        std::unique_ptr<dtTileCache, Deleters> _tileCache;
        std::unique_ptr<dtNavMesh, Deleters> _navMesh;
        std::unique_ptr<dtNavMeshQuery, Deleters> _query;
        dtQueryFilter _filter;
        NavObstacleSet _obstacles;
        std::vector<dtCompressedTileRef> _rebuild;
        bool _missingTiles = false;
        bool _tilesChanged = false;
        mutable bool _heightRangeKnown = false;
        mutable float _polyMinY = 0.0f;
        mutable float _polyMaxY = 0.0f;
    };
}
