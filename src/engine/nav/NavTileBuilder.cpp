// Per-tile voxelization: triangles and solid boxes into a heightfield, filtering,
// erosion by the agent radius, removal of small islands, then compressed layers.
#include "engine/nav/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace Engine
{
    namespace
    {
        using HeightfieldPtr = std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)>;
        using CompactPtr = std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)>;
        using LayerSetPtr = std::unique_ptr<rcHeightfieldLayerSet, decltype(&rcFreeHeightfieldLayerSet)>;

        // Convex hull of the points on the XZ plane (monotone chain), as (x, 0, z) triples.
        std::vector<float> FootprintHull(std::vector<glm::vec2> points)
        {
            // The chain needs the points ordered by x, then y. At least one point is required; the
            // constructor passes the eight corners of a box, which for an upright box are four
            // footprint points, each given twice.
            std::ranges::sort(points, [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
            auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
                return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
            };
            std::vector<glm::vec2> hull(points.size() * 2);
            std::size_t k = 0;
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                // A point that makes no left turn is dropped. Because a zero cross product counts
                // as none, repeated and collinear points go too: after (0,0), (0,1), the point
                // (1,0) gives -1 and replaces (0,1).
                while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
                    --k;
                hull[k++] = points[i];
            }
            // The second pass walks back along the other side. The bound lower, one more than the
            // finished first chain, stops it from removing points of that chain.
            for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i)
            {
                while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
                    --k;
                hull[k++] = points[i - 1];
            }
            // The walk ends on the point it started from, so the last entry is cut. A unit square
            // leaves (0,0), (1,0), (1,1), (0,1).
            hull.resize(k > 1 ? k - 1 : k);
            std::vector<float> out;
            for (const glm::vec2& p : hull)
                out.insert(out.end(), {p.x, 0.0f, p.y});
            return out;
        }

        unsigned char TriangleArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool walkable, float slopeCos)
        {
            if (!walkable)
                return RC_NULL_AREA;
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float length = glm::length(n);
            // The sign of n.y counts, so winding matters: a triangle whose normal points down is
            // not walkable however flat it is. One without area has length 0 and is rejected
            // before the division.
            return length > 0.0f && n.y / length > slopeCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
        }
    }

    NavTileBuilder::NavTileBuilder(const NavGeometry& geometry, const NavGrid& grid)
        : _geometry(geometry), _grid(grid)
    {
        const int tiles = grid.TilesX * grid.TilesZ;
        _trianglesByTile.resize(static_cast<std::size_t>(tiles));
        _boxesByTile.resize(static_cast<std::size_t>(tiles));

        const auto& vertices = geometry.Vertices();
        const auto& indices = geometry.Indices();
        const auto& walkable = geometry.TriangleWalkable();
        _triangleAreas.resize(walkable.size());
        for (std::size_t t = 0; t < walkable.size(); ++t)
        {
            const glm::vec3& a = vertices[indices[t * 3]];
            const glm::vec3& b = vertices[indices[t * 3 + 1]];
            const glm::vec3& c = vertices[indices[t * 3 + 2]];
            _triangleAreas[t] = TriangleArea(a, b, c, walkable[t] != 0, grid.WalkableSlopeCos);
            const glm::vec3 min = glm::min(a, glm::min(b, c));
            const glm::vec3 max = glm::max(a, glm::max(b, c));
            // Bucketing by the bounding rectangle may list a triangle in a tile it does not touch;
            // that costs time only, since rasterization clips it to the tile.
            Bucket({min.x, min.z}, {max.x, max.z}, _trianglesByTile, static_cast<int>(t));
        }

        for (const NavBox& box : geometry.Boxes())
        {
            glm::vec3 corners[8];
            NavBoxCorners(box, corners);
            // The bounds start inverted, minimum at the largest float and maximum at the lowest,
            // so that the first corner replaces them. The inverse rotation is kept for
            // RasterizeBox, which works in the box's own space.
            PreparedBox prepared{box.Center, glm::inverse(box.Rotation), glm::abs(box.HalfExtents), glm::vec2(std::numeric_limits<float>::max()),
                                 glm::vec2(std::numeric_limits<float>::lowest()), std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::max(), RC_NULL_AREA, {}};
            std::vector<glm::vec2> footprint;
            for (const glm::vec3& c : corners)
            {
                prepared.Min = glm::min(prepared.Min, glm::vec2(c.x, c.z));
                prepared.Max = glm::max(prepared.Max, glm::vec2(c.x, c.z));
                prepared.Top = std::max(prepared.Top, c.y);
                prepared.Bottom = std::min(prepared.Bottom, c.y);
                footprint.emplace_back(c.x, c.z);
            }
            if (box.Walkable)
            {
                // The face pointing most upward decides whether the top can be walked on.
                float up = 0.0f;
                for (int axis = 0; axis < 3; ++axis)
                {
                    glm::vec3 e(0.0f);
                    e[axis] = 1.0f;
                    // The height of a rotated unit axis is the cosine of its angle to the
                    // vertical, and the absolute value covers the opposite face. A box tilted by
                    // 30 degrees about a horizontal edge gives about 0.866 for its top and 0.5 for
                    // a side, so 0.866 is compared with the slope limit.
                    up = std::max(up, std::abs((box.Rotation * e).y));
                }
                prepared.Area = up > grid.WalkableSlopeCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
            }
            else
                prepared.Footprint = FootprintHull(std::move(footprint));
            _boxes.push_back(std::move(prepared));
        }
        // Walkable boxes are voxelized first so that a blocking box over them always wins.
        std::vector<int> order(_boxes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // RC_WALKABLE_AREA is greater than RC_NULL_AREA, so descending order puts walkable boxes
        // first, and the stable sort keeps the given order among equals. Each tile's list inherits
        // this order from the loop below.
        std::ranges::stable_sort(order, [this](int a, int b) { return _boxes[a].Area > _boxes[b].Area; });
        for (int i : order)
            Bucket(_boxes[i].Min, _boxes[i].Max, _boxesByTile, i);
    }

    void NavTileBuilder::Bucket(const glm::vec2& min, const glm::vec2& max, std::vector<std::vector<int>>& buckets, int item) const
    {
        const float size = _grid.TileWorldSize();
        const float border = _grid.Border * _grid.Cs;
        // The rectangle is widened by the border because a tile also voxelizes the border cells
        // around it. With tiles of 10 units and a border of 1, an item from 9.5 to 9.8 falls in
        // tiles 0 and 1. Floor rounds -0.5 to -1, where a plain cast would give 0; an item fully
        // outside the grid leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor((min.x - _grid.Origin.x - border) / size)));
        const int x1 = std::min(_grid.TilesX - 1, static_cast<int>(std::floor((max.x - _grid.Origin.x + border) / size)));
        const int z0 = std::max(0, static_cast<int>(std::floor((min.y - _grid.Origin.z - border) / size)));
        const int z1 = std::min(_grid.TilesZ - 1, static_cast<int>(std::floor((max.y - _grid.Origin.z + border) / size)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<std::size_t>(z * _grid.TilesX + x)].push_back(item);
    }

    void NavTileBuilder::Rasterize(rcHeightfield& hf, int tile)
    {
        // These lists are members so that their memory is reused from tile to tile, which also
        // means that one builder cannot work on two tiles at once.
        _tileTriangles.clear();
        _tileAreas.clear();
        const auto& indices = _geometry.Indices();
        for (int t : _trianglesByTile[static_cast<std::size_t>(tile)])
        {
            _tileTriangles.insert(_tileTriangles.end(), {indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]});
            _tileAreas.push_back(_triangleAreas[static_cast<std::size_t>(t)]);
        }
        if (!_tileAreas.empty())
        {
            const auto& vertices = _geometry.Vertices();
            // The whole vertex array is passed, since the tile's indices still refer to it; only
            // the index and area lists are cut down to this tile. Reading it from the first float
            // relies on glm::vec3 being three packed floats.
            rcRasterizeTriangles(&_context, &vertices[0].x, static_cast<int>(vertices.size()), _tileTriangles.data(), _tileAreas.data(),
                                 static_cast<int>(_tileAreas.size()), hf, _grid.WalkableClimb);
        }
        for (int b : _boxesByTile[static_cast<std::size_t>(tile)])
            RasterizeBox(hf, _boxes[static_cast<std::size_t>(b)]);
    }

    // Boxes are filled solid column by column: rasterizing their faces would leave them
    // hollow, with walkable floor inside.
    void NavTileBuilder::RasterizeBox(rcHeightfield& hf, const PreparedBox& box)
    {
        const float cs = hf.cs, ch = hf.ch;
        const int x0 = std::max(0, static_cast<int>(std::floor((box.Min.x - hf.bmin[0]) / cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.Max.x - hf.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((box.Min.y - hf.bmin[2]) / cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.Max.y - hf.bmin[2]) / cs)));
        // World up in the box's space is the direction of each column's line. It is the same for
        // all cells, so it is computed once.
        const glm::vec3 up = box.Inverse * glm::vec3(0.0f, 1.0f, 0.0f);
        for (int z = z0; z <= z1; ++z)
        {
            for (int x = x0; x <= x1; ++x)
            {
                // A vertical line through the cell centre, clipped by the box slabs; its
                // parameter is the world height because the line starts at y = 0.
                const glm::vec3 origin = box.Inverse * (glm::vec3(hf.bmin[0] + (x + 0.5f) * cs, 0.0f, hf.bmin[2] + (z + 0.5f) * cs) - box.Center);
                float low = std::numeric_limits<float>::lowest(), high = std::numeric_limits<float>::max();
                bool hit = true;
                for (int axis = 0; axis < 3 && hit; ++axis)
                {
                    if (std::abs(up[axis]) < 1e-6f)
                    {
                        // The line runs along this slab, so height cannot bring it in or out: it
                        // is inside for its whole length or misses the box. Dividing by the tiny
                        // component is avoided as well.
                        hit = std::abs(origin[axis]) <= box.HalfExtents[axis];
                        continue;
                    }
                    float t1 = (-box.HalfExtents[axis] - origin[axis]) / up[axis];
                    float t2 = (box.HalfExtents[axis] - origin[axis]) / up[axis];
                    // When the axis points downward the line enters through the positive face, so
                    // the two heights come out reversed.
                    if (t1 > t2)
                        std::swap(t1, t2);
                    // The column is inside the box only where all slabs overlap. For an upright
                    // box centred at height 1 with half height 1, origin.y is -1, giving t1 = 0
                    // and t2 = 2: the solid runs from height 0 to 2.
                    low = std::max(low, t1);
                    high = std::min(high, t2);
                    hit = low <= high;
                }
                if (!hit || high < hf.bmin[1] || low > hf.bmax[1])
                    continue;
                const int smin = std::clamp(static_cast<int>(std::floor((low - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
                // Rounding outward, with at least one cell, keeps a box of no thickness: at height
                // 1.0 with cells of 0.5 both ends come to 2, and the top is raised to 3. Capping
                // smin one below the maximum leaves room for this.
                const int smax = std::clamp(static_cast<int>(std::ceil((high - hf.bmin[1]) / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
                rcAddSpan(&_context, hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), box.Area, _grid.WalkableClimb);
            }
        }
    }

    bool NavTileBuilder::Build(int tx, int tz, NavCopyCompressor& compressor, std::vector<NavLayerData>& out)
    {
        const int tile = tz * _grid.TilesX + tx;
        // The border is voxelized on both sides so that erosion and filtering at the tile's edge
        // see the neighbouring ground; the layers are cut back to the tile itself.
        const int size = _grid.TileSize + 2 * _grid.Border;
        const glm::vec3 min = _grid.TileMin(tx, tz) - glm::vec3(_grid.Border * _grid.Cs, 0.0f, _grid.Border * _grid.Cs);
        const float bmin[3] = {min.x, _grid.Origin.y, min.z};
        const float bmax[3] = {min.x + size * _grid.Cs, _grid.MaxY, min.z + size * _grid.Cs};
        auto fail = [&](const char* stage) {
            Log::Warning("Navigation: tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") failed at " + stage +
                         "; that part of the level is not walkable");
            return false;
        };

        HeightfieldPtr hf(rcAllocHeightfield(), rcFreeHeightField);
        if (!hf || !rcCreateHeightfield(&_context, *hf, size, size, bmin, bmax, _grid.Cs, _grid.Ch))
            return fail("heightfield allocation");
        Rasterize(*hf, tile);
        // The filters run on the finished heightfield, before it is compacted. This one makes low
        // steps walkable, so it precedes the two that take walkability away from ledges and from
        // places without headroom.
        rcFilterLowHangingWalkableObstacles(&_context, _grid.WalkableClimb, *hf);
        rcFilterLedgeSpans(&_context, _grid.WalkableHeight, _grid.WalkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&_context, _grid.WalkableHeight, *hf);

        CompactPtr chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
        if (!chf || !rcBuildCompactHeightfield(&_context, _grid.WalkableHeight, _grid.WalkableClimb, *hf, *chf))
            return fail("compact heightfield");
        // The compact form replaces the heightfield from here on, so its memory is released before
        // the later stages allocate theirs.
        hf.reset();
        // Blocking boxes clear what lies on them before erosion, so that walkable ground
        // keeps the agent radius away from them.
        for (int b : _boxesByTile[static_cast<std::size_t>(tile)])
        {
            const PreparedBox& box = _boxes[static_cast<std::size_t>(b)];
            // The height range is widened by one cell each way because span tops are rounded to
            // whole cells. A level blocking plane has equal Top and Bottom and would otherwise
            // miss the ground it lies on.
            if (!box.Footprint.empty())
                rcMarkConvexPolyArea(&_context, box.Footprint.data(), static_cast<int>(box.Footprint.size() / 3), box.Bottom - _grid.Ch,
                                     box.Top + _grid.Ch, RC_NULL_AREA, *chf);
        }
        if (!rcErodeWalkableArea(&_context, _grid.WalkableRadius, *chf))
            return fail("erosion");
        if (_grid.MinRegionArea > 0)
        {
            // Regions serve here only to find islands below the minimum area, which end up with
            // region 0. The layer builder looks at areas, not regions, so the loop below has to
            // carry the result over.
            if (!rcBuildRegionsMonotone(&_context, *chf, _grid.Border, _grid.MinRegionArea, 0))
                return fail("region filtering");
            for (int i = 0; i < chf->spanCount; ++i)
                if (chf->spans[i].reg == 0)
                    chf->areas[i] = RC_NULL_AREA;
        }

        LayerSetPtr layers(rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);
        if (!layers || !rcBuildHeightfieldLayers(&_context, *chf, _grid.Border, _grid.WalkableHeight, *layers))
            return fail("height layers");
        for (int i = 0; i < layers->nlayers; ++i)
        {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // The tile cache names its second horizontal axis y, so the grid's z index goes there;
            // miny and maxy below are cells along z as well.
            header.ty = tz;
            header.tlayer = i;
            std::copy(layer.bmin, layer.bmin + 3, header.bmin);
            std::copy(layer.bmax, layer.bmax + 3, header.bmax);
            // The header stores cell counts in single bytes, so a tile may have at most 255 cells
            // a side: 300 would be stored as 44.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            NavLayerData data;
            // The call allocates the compressed data, and the pointer then passes to the caller
            // through out. If a later layer fails, those already appended stay in out although the
            // result is false.
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data.Data, &data.Size)))
                return fail("layer compression");
            out.push_back(data);
        }
        // A tile with nothing walkable can produce no layers; that is still a success, and out is
        // simply left as it was.
        return true;
    }
}
