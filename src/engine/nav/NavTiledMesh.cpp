// Building the tiled mesh, carving obstacles (each touched tile rebuilt once per update), and
// the mesh queries.
#include "engine/nav/NavTiledMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

#include "engine/core/Log.h"
#include "engine/nav/NavTileBuilder.h"

namespace Engine
{
    namespace
    {
        // Tiles an obstacle's bounds are checked against, to warn about the ones left uncarved.
        constexpr int MaxTouchedQuery = 64;
        // Sizes two things that must agree: the tile pool reserved in Build and the buffer
        // BuildMissingTiles reads one grid cell into.
        constexpr int LayersPerTile = 4;
        // Upper limit on the nodes one path search may open; when they run out, Detour returns the
        // best partial route found so far.
        constexpr int QueryNodes = 4096;
        // Caps both the polygon corridor and the corner list in FindPath. A longer corridor is cut
        // short, no longer ends on the target polygon, and so is reported as partial.
        constexpr int MaxPathPolys = 512;
        // Nearest-point searches start this wide and grow fourfold up to the asked distance.
        constexpr float InitialSearchRadius = 2.0f;
        // Nearest clamps its distance to this, so even an infinite request ends: the radii run 2,
        // 8, 32, 128, 512, 2048, 8192, 32768 and finally 100000, nine box queries at worst.
        constexpr float LargestSearchRadius = 1.0e5f;

        // Zero, negative, NaN and infinite values all fall back: NaN fails the first comparison
        // and infinity the second check.
        float Positive(float value, float fallback, const char* field)
        {
            if (value > 0.0f && std::isfinite(value))
                return value;
            Log::Warning(std::string("Navigation: NavBuildSettings.") + field + " must be positive; using " + std::to_string(fallback));
            return fallback;
        }

        // Returns a corrected copy. The cell size has to be repaired before the border is
        // computed, because the border divides by it.
        NavBuildSettings Sanitized(const NavBuildSettings& in)
        {
            const NavBuildSettings defaults;
            NavBuildSettings s = in;
            s.CellSize = Positive(s.CellSize, defaults.CellSize, "CellSize");
            s.CellHeight = Positive(s.CellHeight, defaults.CellHeight, "CellHeight");
            // The constant comes first on purpose: std::max returns its first argument when the
            // comparison with NaN is false, so a NaN radius becomes 0.
            s.AgentRadius = std::max(0.0f, s.AgentRadius);
            s.AgentHeight = Positive(s.AgentHeight, defaults.AgentHeight, "AgentHeight");
            s.AgentMaxClimb = std::max(0.0f, s.AgentMaxClimb);
            s.AgentMaxSlope = std::clamp(s.AgentMaxSlope, 0.0f, 90.0f);
            s.MinRegionArea = std::max(0.0f, s.MinRegionArea);
            s.MaxEdgeError = std::max(0.1f, s.MaxEdgeError);
            // Layers store their size in a byte, border included.
            const int border = static_cast<int>(std::ceil(s.AgentRadius / s.CellSize)) + 3;
            // The border formula must stay equal to the one Build uses for the grid. With radius
            // 0.5 and cell size 0.25 the border is 2 + 3 = 5, so the largest tile is 255 - 10 =
            // 245 cells.
            if (s.TileSize < 16 || s.TileSize + 2 * border > 255)
            {
                const int clamped = std::clamp(s.TileSize, 16, 255 - 2 * border);
                Log::Warning("Navigation: NavBuildSettings.TileSize " + std::to_string(s.TileSize) + " is out of range; using " +
                             std::to_string(clamped));
                s.TileSize = clamped;
            }
            s.MaxObstacles = std::clamp(s.MaxObstacles, 1, 65535);
            return s;
        }

        // Receives the polygons overlapping a query box in batches and keeps the closest by
        // squared 3D distance, carrying the best across batches. A zero Best after the query means
        // nothing was hit; on a tie the first polygon seen stays.
        struct NearestCollector final : dtPolyQuery
        {
            NearestCollector(const dtNavMeshQuery& query, const glm::vec3& center) : Query(query), Center(center) {}

            void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override
            {
                for (int i = 0; i < count; ++i)
                {
                    glm::vec3 closest;
                    // A polygon whose closest point can't be computed is skipped without ending
                    // the search.
                    if (dtStatusFailed(Query.closestPointOnPoly(refs[i], &Center.x, &closest.x, nullptr)))
                        continue;
                    const glm::vec3 d = closest - Center;
                    const float distanceSq = glm::dot(d, d);
                    if (distanceSq < BestSq)
                    {
                        BestSq = distanceSq;
                        Best = refs[i];
                        Position = closest;
                    }
                }
            }

            // Held by reference, so the query object must outlive the collector.
            const dtNavMeshQuery& Query;
            glm::vec3 Center;
            // Stays at the float maximum without a hit, so callers must look at Best before they
            // trust a distance made from it.
            float BestSq = std::numeric_limits<float>::max();
            dtPolyRef Best = 0;
            glm::vec3 Position{0.0f};
        };

        // A vertex position rounded to whole thousandths of a unit, so corners that differ by
        // float noise compare equal in Triangulation.
        struct VertexKey
        {
            long long X, Y, Z;
            bool operator==(const VertexKey&) const = default;
        };

        struct VertexKeyHash
        {
            std::size_t operator()(const VertexKey& k) const
            {
                // Colliding hashes only cost time, since the map still compares the full keys.
                return std::hash<long long>()(k.X * 73856093LL ^ k.Y * 19349663LL ^ k.Z * 83492791LL);
            }
        };
    }

    NavTiledMesh::NavTiledMesh() = default;
    NavTiledMesh::~NavTiledMesh() = default;

    // Lays out the grid, sizes the tile cache and the mesh for it, and stores the compressed
    // layers of each tile. No polygons exist yet on return: the first Update makes them, so
    // obstacles added in between are carved on the first pass.
    bool NavTiledMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings)
    {
        // Expires the answers Nearest has cached, which refer to polygons of the mesh being
        // replaced.
        ++_generation;
        _settings = Sanitized(settings);
        if (!geometry.HasWalkable())
        {
            Log::Warning("Navigation: no walkable geometry; the level has no navigation mesh");
            return false;
        }
        glm::vec3 min, max;
        geometry.Bounds(min, max);

        NavGrid& g = _grid;
        g.Cs = _settings.CellSize;
        g.Ch = _settings.CellHeight;
        // Aligning the voxel grid just under the main walkable surface puts the rebuilt
        // surface on it (to within a hundredth of a voxel) instead of up to a voxel above.
        const float reference = geometry.ReferenceHeight();
        // The extra voxel keeps the origin below the lowest point despite the small upward shift.
        // With reference 0, lowest point -1 and voxel height 0.25, below is 4 + 1 = 5 and the
        // origin lands at -1.2475; five voxels up is 0.0025, just above the surface.
        const int below = static_cast<int>(std::ceil((reference - min.y) / g.Ch)) + 1;
        g.Origin = {min.x, reference - below * g.Ch + 0.01f * g.Ch, min.z};
        // Leaves the agent's height free above the highest geometry, so the top floor has headroom
        // inside the grid.
        g.MaxY = max.y + _settings.AgentHeight;
        g.TileSize = _settings.TileSize;
        const int cellsX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / g.Cs)));
        const int cellsZ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / g.Cs)));
        // Rounds up so a partly filled last tile still counts: 130 cells with 64-cell tiles give
        // (130 + 63) / 64 = 3 tiles.
        g.TilesX = (cellsX + g.TileSize - 1) / g.TileSize;
        g.TilesZ = (cellsZ + g.TileSize - 1) / g.TileSize;
        // Rounding always goes against the agent: height and radius up, climb down. With 0.25
        // voxels, a height of 1.8 needs 8 voxels and a climb of 0.4 allows only 1.
        g.WalkableHeight = static_cast<int>(std::ceil(_settings.AgentHeight / g.Ch));
        g.WalkableClimb = static_cast<int>(std::floor(_settings.AgentMaxClimb / g.Ch));
        g.WalkableRadius = static_cast<int>(std::ceil(_settings.AgentRadius / g.Cs));
        g.Border = g.WalkableRadius + 3;
        // Converts world area to a cell count: an area of 4 with 0.5 cells is 16 cells.
        g.MinRegionArea = static_cast<int>(_settings.MinRegionArea / (g.Cs * g.Cs));
        g.WalkableSlopeCos = std::cos(glm::radians(_settings.AgentMaxSlope));
        g.MaxError = _settings.MaxEdgeError;

        const int maxTiles = g.TilesX * g.TilesZ * LayersPerTile;
        // Tile and polygon indices share 22 bits of a 32-bit Detour reference, the rest being the
        // salt that exposes stale references. A 10 x 10 grid needs 400 slots, rounded up to 512,
        // which is 9 bits and leaves 13 bits, or 8192 polygons per tile.
        const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(maxTiles))));
        // At 14 tile bits a tile can still hold 256 polygons; more tiles would starve it. The
        // second test keeps the grid height within what a Recast span can store.
        if (tileBits > 14 || (g.MaxY - g.Origin.y) / g.Ch > RC_SPAN_MAX_HEIGHT)
        {
            Log::Warning("Navigation: the level (" + std::to_string(max.x - min.x) + " x " + std::to_string(max.y - min.y) + " x " +
                         std::to_string(max.z - min.z) + ") is too large for NavBuildSettings.CellSize, CellHeight and TileSize");
            return false;
        }

        dtTileCacheParams tc{};
        std::copy(&g.Origin.x, &g.Origin.x + 3, tc.orig);
        tc.cs = g.Cs;
        tc.ch = g.Ch;
        tc.width = g.TileSize;
        tc.height = g.TileSize;
        // The tile cache wants agent sizes in world units, not the voxel counts kept in the grid;
        // RebuildTile converts the climb back to voxels itself.
        tc.walkableHeight = _settings.AgentHeight;
        tc.walkableRadius = _settings.AgentRadius;
        tc.walkableClimb = _settings.AgentMaxClimb;
        tc.maxSimplificationError = g.MaxError;
        tc.maxTiles = maxTiles;
        // Obstacles are kept by NavObstacleSet; the tile cache holds the voxelized layers only.
        tc.maxObstacles = 1;
        _tileCache.reset(dtAllocTileCache());
        if (!_tileCache || dtStatusFailed(_tileCache->init(&tc, &_allocator, &_compressor, &_process)))
        {
            Log::Warning("Navigation: could not set up the tile cache");
            // A null tile cache is what AddObstacle, RemoveObstacle and Update take as "no mesh",
            // so each setup failure from here on must clear it.
            _tileCache.reset();
            return false;
        }

        dtNavMeshParams nav{};
        std::copy(&g.Origin.x, &g.Origin.x + 3, nav.orig);
        nav.tileWidth = g.TileWorldSize();
        nav.tileHeight = g.TileWorldSize();
        nav.maxTiles = 1 << tileBits;
        nav.maxPolys = 1 << (22 - tileBits);
        _navMesh.reset(dtAllocNavMesh());
        _query.reset(dtAllocNavMeshQuery());
        if (!_navMesh || !_query || dtStatusFailed(_navMesh->init(&nav)) || dtStatusFailed(_query->init(_navMesh.get(), QueryNodes)))
        {
            Log::Warning("Navigation: could not set up the navigation mesh");
            _tileCache.reset();
            return false;
        }
        _obstacles.Reset(_tileCache.get(), _settings.MaxObstacles);
        // Searches see only polygons that carry this flag, so a polygon without it can be neither
        // snapped to nor crossed.
        _filter.setIncludeFlags(NavPolyWalk);
        _filter.setExcludeFlags(0);

        NavTileBuilder builder(geometry, g);
        std::vector<NavLayerData> layers;
        for (int tz = 0; tz < g.TilesZ; ++tz)
        {
            for (int tx = 0; tx < g.TilesX; ++tx)
            {
                // Clearing drops only the pointers; by then each buffer belongs to the tile cache
                // or has been freed.
                layers.clear();
                builder.Build(tx, tz, _compressor, layers);
                for (const NavLayerData& layer : layers)
                {
                    // The flag hands the buffer to the tile cache, but only on success. After a
                    // failure it still belongs to this loop, which must free it.
                    if (dtStatusFailed(_tileCache->addTile(layer.Data, layer.Size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                    {
                        dtFree(layer.Data);
                        Log::Warning("Navigation: tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") has more than " +
                                     std::to_string(LayersPerTile) + " stacked floors; the others are not walkable");
                    }
                }
            }
        }
        // Tells the next Update to turn the stored layers into mesh tiles.
        _missingTiles = true;
        return true;
    }

    // Records the grown shape together with the tiles it touches; the mesh itself changes in
    // Update. Returns 0 when there is no mesh or no free slot, and RemoveObstacle accepts that 0
    // as a no-op.
    dtObstacleRef NavTiledMesh::AddObstacle(const NavCarveShape& shape, const std::string& owner)
    {
        if (!_tileCache)
            return 0;
        // The walkable area is already eroded by the agent radius, so the carved volume
        // grows by it too; it also reaches a step below the obstacle to meet the ground.
        const float grow = _settings.AgentRadius;
        const float climb = _settings.AgentMaxClimb;
        NavObstacle obstacle;
        float bmin[3], bmax[3];
        obstacle.Cylinder = shape.Cylinder;
        if (shape.Cylinder)
        {
            obstacle.Radius = shape.Radius + grow;
            obstacle.Height = shape.Height + climb;
            // Only the bottom moves down; the top stays put. A cylinder of height 2 centred at y =
            // 1 with climb 0.4 starts at -0.4 and is 2.4 high, so it still ends at 2.
            const float base[3] = {shape.Center.x, shape.Center.y - shape.Height * 0.5f - climb, shape.Center.z};
            std::copy(base, base + 3, obstacle.Base);
            const float lo[3] = {base[0] - obstacle.Radius, base[1], base[2] - obstacle.Radius};
            const float hi[3] = {base[0] + obstacle.Radius, base[1] + obstacle.Height, base[2] + obstacle.Radius};
            std::copy(lo, lo + 3, bmin);
            std::copy(hi, hi + 3, bmax);
        }
        else
        {
            // Half the climb goes into the half height and half into lowering the centre, which
            // extends the bottom alone. Half height 1 centred at 1 with climb 0.4 becomes 1.2
            // centred at 0.8, spanning -0.4 to 2.
            const float half[3] = {shape.HalfExtents.x + grow, shape.HalfExtents.y + climb * 0.5f, shape.HalfExtents.z + grow};
            const float base[3] = {shape.Center.x, shape.Center.y - climb * 0.5f, shape.Center.z};
            std::copy(half, half + 3, obstacle.Half);
            std::copy(base, base + 3, obstacle.Base);
            // The rotation terms and the bounds of a turned box, exactly as the tile cache has them.
            const float cosHalf = std::cos(0.5f * shape.Yaw);
            const float sinHalf = std::sin(-0.5f * shape.Yaw);
            // By the double-angle formulas these are minus half the sine and half the cosine of
            // the yaw. A quarter turn gives -0.5 and 0.
            obstacle.RotAux[0] = cosHalf * sinHalf;
            obstacle.RotAux[1] = cosHalf * cosHalf - 0.5f;
            // One reach serves every yaw, so the bounds need no rotation. Half sizes 1 and 3 give
            // 4.23, while the box corner is only about 3.16 from the centre.
            const float reach = 1.41f * std::max(half[0], half[2]);
            const float lo[3] = {base[0] - reach, base[1] - half[1], base[2] - reach};
            const float hi[3] = {base[0] + reach, base[1] + half[1], base[2] + reach};
            std::copy(lo, lo + 3, bmin);
            std::copy(hi, hi + 3, bmax);
        }
        // Larger than the number of tiles an obstacle can keep, so the warning can report how many
        // it really spans, up to this buffer's size.
        dtCompressedTileRef touched[MaxTouchedQuery];
        int tiles = 0;
        _tileCache->queryTiles(bmin, bmax, touched, &tiles, MaxTouchedQuery);
        if (tiles > DT_MAX_TOUCHED_TILES)
            Log::Warning("Navigation: obstacle on '" + owner + "' spans " + std::to_string(tiles) + " tiles and is carved into " +
                         std::to_string(DT_MAX_TOUCHED_TILES) + " only; raise NavBuildSettings.TileSize");
        obstacle.TouchedCount = std::min(tiles, DT_MAX_TOUCHED_TILES);
        std::copy(touched, touched + obstacle.TouchedCount, obstacle.Touched);
        const dtObstacleRef ref = _obstacles.Add(obstacle);
        if (ref == 0)
            Log::Warning("Navigation: obstacle on '" + owner + "' is not carved: all " + std::to_string(_settings.MaxObstacles) +
                         " obstacle slots are in use (NavBuildSettings.MaxObstacles)");
        return ref;
    }

    void NavTiledMesh::RemoveObstacle(dtObstacleRef ref)
    {
        if (_tileCache && ref != 0)
            _obstacles.Remove(ref);
    }

    // Rebuilds one mesh tile from its stored layer, which is never modified: each run decompresses
    // a fresh copy and marks the obstacles present now, so removing an obstacle needs no undo. A
    // failure before the swap near the end leaves the old mesh tile in place.
    bool NavTiledMesh::RebuildTile(dtCompressedTileRef ref)
    {
        const dtCompressedTile* tile = _tileCache->getTileByRef(ref);
        if (!tile || !tile->header)
            return false;
        const dtTileCacheParams& params = *_tileCache->getParams();
        // Owns the intermediate results so that each early return frees them through the same
        // allocator that made them.
        struct Scratch
        {
            dtTileCacheAlloc* Alloc;
            dtTileCacheLayer* Layer = nullptr;
            dtTileCacheContourSet* Contours = nullptr;
            dtTileCachePolyMesh* Mesh = nullptr;
            ~Scratch()
            {
                dtFreeTileCacheLayer(Alloc, Layer);
                dtFreeTileCacheContourSet(Alloc, Contours);
                dtFreeTileCachePolyMesh(Alloc, Mesh);
            }
        } scratch{&_allocator};
        // The tile cache builders count climb in whole voxels; truncating 0.4 / 0.25 = 1.6 to 1
        // matches the rounding used for the grid.
        const int climb = static_cast<int>(params.walkableClimb / params.ch);
        if (dtStatusFailed(dtDecompressTileCacheLayer(&_allocator, &_compressor, tile->data, tile->dataSize, &scratch.Layer)))
            return false;
        dtTileCacheLayer& layer = *scratch.Layer;
        const float* origin = tile->header->bmin;
        // Obstacles are looked up by the tile's index, decoded from its reference. Area 0 is the
        // unwalkable area, so marked cells drop out of the regions; this must happen before the
        // regions are built.
        for (const int slot : _obstacles.In(_tileCache->decodeTileIdTile(ref)))
        {
            const NavObstacle& o = _obstacles.At(slot);
            if (o.Cylinder)
                dtMarkCylinderArea(layer, origin, params.cs, params.ch, o.Base, o.Radius, o.Height, 0);
            else
                dtMarkBoxArea(layer, origin, params.cs, params.ch, o.Base, o.Half, o.RotAux, 0);
        }
        scratch.Contours = dtAllocTileCacheContourSet(&_allocator);
        scratch.Mesh = dtAllocTileCachePolyMesh(&_allocator);
        // The order is fixed: contours trace the regions, and polygons come from the contours. The
        // first failing step stops the chain.
        if (!scratch.Contours || !scratch.Mesh || dtStatusFailed(dtBuildTileCacheRegions(&_allocator, layer, climb)) ||
            dtStatusFailed(dtBuildTileCacheContours(&_allocator, layer, climb, params.maxSimplificationError, *scratch.Contours)) ||
            dtStatusFailed(dtBuildTileCachePolyMesh(&_allocator, *scratch.Contours, *scratch.Mesh)))
            return false;

        const dtTileCacheLayerHeader& header = *tile->header;
        // Zero when nothing is built at this place yet; removeTile then just returns a failure
        // status, which is ignored.
        const dtTileRef existing = _navMesh->getTileRefAt(header.tx, header.ty, header.tlayer);
        const dtTileCachePolyMesh& mesh = *scratch.Mesh;
        if (mesh.npolys == 0)
        {
            // Carved away entirely: the location stays empty.
            _navMesh->removeTile(existing, nullptr, nullptr);
            return true;
        }
        // Zeroing leaves the detail mesh and off-mesh links unset, so Detour takes surface heights
        // from the polygon corners alone.
        dtNavMeshCreateParams create{};
        create.verts = mesh.verts;
        create.vertCount = mesh.nverts;
        create.polys = mesh.polys;
        create.polyAreas = mesh.areas;
        create.polyFlags = mesh.flags;
        create.polyCount = mesh.npolys;
        create.nvp = DT_VERTS_PER_POLYGON;
        create.walkableHeight = params.walkableHeight;
        create.walkableRadius = params.walkableRadius;
        create.walkableClimb = params.walkableClimb;
        create.tileX = header.tx;
        create.tileY = header.ty;
        create.tileLayer = header.tlayer;
        create.cs = params.cs;
        create.ch = params.ch;
        create.buildBvTree = false;
        dtVcopy(create.bmin, header.bmin);
        dtVcopy(create.bmax, header.bmax);
        // Must run before the data is created, because dtCreateNavMeshData copies the areas and
        // flags into the tile.
        _process.process(&create, mesh.areas, mesh.flags);
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&create, &data, &size))
            return false;
        // The old tile goes only once its replacement exists, yet before the add, since Detour
        // refuses a tile at an occupied place.
        _navMesh->removeTile(existing, nullptr, nullptr);
        if (dtStatusFailed(_navMesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
        {
            // The mesh owns the data only after a successful add, so a rejected buffer is freed
            // here.
            dtFree(data);
            return false;
        }
        return true;
    }

    void NavTiledMesh::RebuildQueuedTiles()
    {
        _obstacles.TakeQueuedTiles(_rebuild);
        bool failed = false;
        // One failing tile doesn't stop the rest; failures are gathered into a single warning.
        for (const dtCompressedTileRef ref : _rebuild)
            failed |= !RebuildTile(ref);
        if (failed)
            Log::Warning("Navigation: rebuilding tiles around obstacles failed; some carving may be missing");
        // Set even after failures, because other tiles in the batch may have been replaced.
        _tilesChanged = true;
    }

    // Runs on the first Update after a Build and fills the places that are still empty. Obstacles
    // are applied here too, since RebuildTile looks them up itself.
    void NavTiledMesh::BuildMissingTiles()
    {
        _missingTiles = false;
        _tilesChanged = true;
        dtCompressedTileRef refs[LayersPerTile];
        for (int tz = 0; tz < _grid.TilesZ; ++tz)
        {
            for (int tx = 0; tx < _grid.TilesX; ++tx)
            {
                const int count = _tileCache->getTilesAt(tx, tz, refs, LayersPerTile);
                for (int i = 0; i < count; ++i)
                {
                    const dtCompressedTile* tile = _tileCache->getTileByRef(refs[i]);
                    // Skips tiles the obstacle queue has just built. A tile carved away entirely
                    // looks missing as well and is rebuilt once more, again to nothing.
                    if (tile && tile->header && !_navMesh->getTileAt(tx, tz, tile->header->tlayer))
                        RebuildTile(refs[i]);
                }
            }
        }
    }

    // Applies pending tile work and returns true when the mesh may have changed. Obstacles added
    // or removed have no effect on queries until this runs.
    bool NavTiledMesh::Update()
    {
        if (!_tileCache)
            return false;
        // Tiles first built here take their places in the order obstacles first touched them,
        // the others after them in grid order.
        if (_obstacles.HasQueuedTiles())
            RebuildQueuedTiles();
        if (_missingTiles)
            BuildMissingTiles();
        const bool changed = _tilesChanged;
        _tilesChanged = false;
        if (changed)
        {
            // Both steps must follow a tile change: the height range is measured again on the next
            // search, and the new generation expires cached points whose polygon references may be
            // gone.
            _heightRangeKnown = false;
            ++_generation;
        }
        return changed;
    }

    // Measures the lowest and highest polygon corner over all built tiles. With no tiles the range
    // stays inverted, which makes the gap in Search infinite and so skips the tall-box shortcut.
    void NavTiledMesh::UpdateHeightRange() const
    {
        _heightRangeKnown = true;
        _polyMinY = std::numeric_limits<float>::infinity();
        _polyMaxY = -std::numeric_limits<float>::infinity();
        const dtNavMesh& mesh = *_navMesh;
        for (int t = 0; t < mesh.getMaxTiles(); ++t)
        {
            const dtMeshTile* tile = mesh.getTile(t);
            if (!tile || !tile->header)
                continue;
            for (int v = 0; v < tile->header->vertCount; ++v)
            {
                _polyMinY = std::min(_polyMinY, tile->verts[v * 3 + 1]);
                _polyMaxY = std::max(_polyMaxY, tile->verts[v * 3 + 1]);
            }
        }
    }

    std::optional<NavPoint> NavTiledMesh::NearestFromAbove(const glm::vec3& point, float gap, float maxDistance) const
    {
        // A point far above or below every polygon (a destination given on another plane):
        // a polygon at horizontal distance r lies at least sqrt(r^2 + gap^2) away, so a hit at
        // distance D is the true nearest once sqrt(D^2 - gap^2) fits in the box searched.
        const float r = InitialSearchRadius;
        NearestCollector collector(*_query, point);
        // Tall enough to reach the far side of the mesh: 30 above a mesh 5 high gives 30 + 5 + 2 =
        // 37, past the lowest polygon at 35.
        const float extents[3] = {r, gap + (_polyMaxY - _polyMinY) + r, r};
        _query->queryPolygons(&point.x, extents, &_filter, &collector);
        if (collector.Best == 0)
            return std::nullopt;
        const float distance = std::sqrt(collector.BestSq);
        // With gap 30 and radius 2, a squared distance of 902 leaves sqrt(2), about 1.41, and is
        // accepted; 909 leaves 3, so something nearer could lie outside the box. An empty result
        // isn't final, as Search goes on with its growing boxes. The max guards the root against a
        // slightly negative rounding result.
        if (std::sqrt(std::max(0.0f, collector.BestSq - gap * gap)) > r || distance > maxDistance)
            return std::nullopt;
        return NavPoint{collector.Best, collector.Position, distance};
    }

    // Answers from a small cache before searching, and remembers misses as well as hits. Though
    // const, it writes the cache, so calls from several threads need a lock around them.
    std::optional<NavPoint> NavTiledMesh::Nearest(const glm::vec3& point, float maxDistance) const
    {
        // Written as a negated comparison so that a NaN distance is refused along with negative
        // ones.
        if (!_query || !(maxDistance >= 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return std::nullopt;
        maxDistance = std::min(maxDistance, LargestSearchRadius);
        std::uint32_t bits[4];
        // The key is the exact bits of the point and the clamped distance, so only an identical
        // request hits; 0 and -0 count as different, which merely costs another search.
        std::memcpy(bits, &point.x, sizeof(float) * 3);
        std::memcpy(&bits[3], &maxDistance, sizeof(float));
        std::uint64_t hash = 0;
        for (const std::uint32_t b : bits)
            hash = (hash ^ b) * 0x100000001b3ull;
        // Each key has exactly one slot and a newer request overwrites it. The shift picks higher
        // bits of the hash, where the multiplications have mixed the input better.
        NearestEntry& entry = _nearest[(hash >> 24) % NearestCacheSize];
        if (entry.Generation == _generation && std::memcmp(entry.Key, bits, sizeof(bits)) == 0)
            return entry.Answer;
        entry.Generation = _generation;
        std::memcpy(entry.Key, bits, sizeof(bits));
        entry.Answer = Search(point, maxDistance);
        return entry.Answer;
    }

    std::optional<NavPoint> NavTiledMesh::Search(const glm::vec3& point, float maxDistance) const
    {
        if (!_heightRangeKnown)
            UpdateHeightRange();
        // Vertical distance from the point to the mesh's height range, zero when the point lies
        // within it. No polygon can be closer than this.
        const float gap = std::max({0.0f, _polyMinY - point.y, point.y - _polyMaxY});
        if (gap > InitialSearchRadius && gap <= maxDistance)
            if (auto hit = NearestFromAbove(point, gap, maxDistance))
                return hit;
        // For a maximum of 50 the radii tried are 2, 8, 32 and 50; the last is always exactly the
        // maximum.
        float radius = std::min(maxDistance, InitialSearchRadius);
        for (;;)
        {
            // Every polygon holding a point within `radius` overlaps this box, so a best
            // hit no farther than `radius` is the true nearest point.
            NearestCollector collector(*_query, point);
            const float extents[3] = {radius, radius, radius};
            _query->queryPolygons(&point.x, extents, &_filter, &collector);
            const float distance = std::sqrt(collector.BestSq);
            // A box also catches hits in its corners: with radius 2, a point offset by 1.9 on both
            // X and Z is about 2.69 away, and a nearer polygon may lie just outside. Such a hit is
            // not accepted until the box has grown.
            if (collector.Best != 0 && distance <= radius)
                return NavPoint{collector.Best, collector.Position, distance};
            if (radius >= maxDistance)
                return std::nullopt;
            radius = std::min(radius * 4.0f, maxDistance);
        }
    }

    // Flattens the built tiles into one indexed triangle list, merging corners that neighbouring
    // tiles each store for themselves. Empty before a mesh exists.
    NavMeshTriangulation NavTiledMesh::Triangulation() const
    {
        NavMeshTriangulation out;
        if (!_navMesh)
            return out;
        std::unordered_map<VertexKey, int, VertexKeyHash> welded;
        auto weld = [&](const float* v) {
            // 1.2341 and 1.2344 both round to 1234 and share one vertex, which keeps the position
            // seen first.
            const VertexKey key{std::llround(v[0] * 1000.0), std::llround(v[1] * 1000.0), std::llround(v[2] * 1000.0)};
            auto [it, added] = welded.try_emplace(key, static_cast<int>(out.Vertices.size()));
            if (added)
                out.Vertices.emplace_back(v[0], v[1], v[2]);
            return it->second;
        };
        const dtNavMesh& nav = *_navMesh;
        for (int i = 0; i < nav.getMaxTiles(); ++i)
        {
            const dtMeshTile* tile = nav.getTile(i);
            if (!tile || !tile->header)
                continue;
            for (int p = 0; p < tile->header->polyCount; ++p)
            {
                const dtPoly& poly = tile->polys[p];
                // Off-mesh connections are links, not surface, and have no triangles to give.
                if (poly.getType() != DT_POLYTYPE_GROUND)
                    continue;
                int corners[DT_VERTS_PER_POLYGON];
                for (int v = 0; v < poly.vertCount; ++v)
                    corners[v] = weld(&tile->verts[poly.verts[v] * 3]);
                // Fans out from the first corner, which works because Detour polygons are convex:
                // five corners give (0,1,2), (0,2,3) and (0,3,4).
                for (int v = 2; v < poly.vertCount; ++v)
                {
                    out.Indices.insert(out.Indices.end(), {corners[0], corners[v - 1], corners[v]});
                    out.Areas.push_back(0);
                }
            }
        }
        return out;
    }

    // Snaps both ends to the mesh, finds a corridor of polygons, then pulls it tight into corners.
    // A path without corners comes back when either end has no polygon within snapDistance or the
    // search yields nothing.
    NavPath NavTiledMesh::FindPath(const glm::vec3& from, const glm::vec3& to, float snapDistance)
    {
        NavPath path;
        const std::optional<NavPoint> start = Nearest(from, snapDistance);
        const std::optional<NavPoint> end = Nearest(to, snapDistance);
        if (!start || !end)
            return path;
        dtPolyRef polys[MaxPathPolys];
        int count = 0;
        _query->findPath(start->Ref, end->Ref, &start->Position.x, &end->Position.x, &_filter, polys, &count, MaxPathPolys);
        if (count == 0)
            return path;
        // Detour returns the corridor towards the closest polygon it could reach, so only the last
        // entry tells whether the target was attained.
        const bool complete = polys[count - 1] == end->Ref;
        glm::vec3 goal = end->Position;
        // A partial path ends at the point of its last polygon nearest the target, rather than at
        // a target outside the corridor.
        if (!complete)
            _query->closestPointOnPoly(polys[count - 1], &end->Position.x, &goal.x, nullptr);
        std::vector<float> points(MaxPathPolys * 3);
        int corners = 0;
        // The result includes the start and the goal, so an unobstructed walk has just two
        // corners. Without option flags, corners appear only where the path turns, not at each
        // polygon edge crossed.
        _query->findStraightPath(&start->Position.x, &goal.x, polys, count, points.data(), nullptr, nullptr, &corners, MaxPathPolys, 0);
        for (int i = 0; i < corners; ++i)
            path.Corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        path.Status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
        return path;
    }
}
