// The temporary obstacles of a tiled mesh, the tiles each one carves, and the tiles
// waiting to be rebuilt. Kept here rather than in Detour's tile cache, whose request queue
// holds 64 changes (and drops the rest silently) and whose update rebuilds a tile for every
// batch that touches it: here any number of changes waits, and each touched tile is
// rebuilt once.
#pragma once

#include <vector>

#include <DetourTileCache.h>

namespace Engine
{
    // Carving volume, in the tile cache's terms: a cylinder standing on Base, or a box
    // centred on Base turned about the vertical (RotAux as the tile cache computes it).
    struct NavObstacle
    {
        bool Cylinder = false;
        float Base[3] = {0.0f, 0.0f, 0.0f};
        float Radius = 0.0f;
        float Height = 0.0f;
        float Half[3] = {0.0f, 0.0f, 0.0f};
        float RotAux[2] = {0.0f, 0.0f};
        // The first DT_MAX_TOUCHED_TILES tiles its bounds overlap, in the tile cache's order.
        dtCompressedTileRef Touched[DT_MAX_TOUCHED_TILES] = {};
        int TouchedCount = 0;
    };

    class NavObstacleSet
    {
    public:
        // Empties the set for a tile cache of `tiles` tiles and `capacity` obstacles.
        void Reset(const dtTileCache* tiles, int capacity);

        // The obstacle's reference (never 0), or 0 when all `capacity` slots are in use.
        // Its tiles are queued for a rebuild.
        unsigned int Add(const NavObstacle& obstacle);
        // Queues the obstacle's tiles; false for a reference that is not (or no longer) in the set.
        bool Remove(unsigned int ref);

        // The obstacles carving the tile with this index, in no particular order.
        [[nodiscard]] const std::vector<int>& In(unsigned int tileIndex) const { return _byTile[tileIndex]; }
        [[nodiscard]] const NavObstacle& At(int slot) const { return _slots[static_cast<std::size_t>(slot)].Obstacle; }
        [[nodiscard]] int Count() const { return _count; }

        [[nodiscard]] bool HasQueuedTiles() const { return !_queued.empty(); }
        // The tiles queued since the last call, each once, in the order they were first queued.
        void TakeQueuedTiles(std::vector<dtCompressedTileRef>& out);

    private:
        struct Slot
        {
            NavObstacle Obstacle;
            unsigned int Salt = 1;
            bool Live = false;
        };

        void Queue(const NavObstacle& obstacle);

        const dtTileCache* _tiles = nullptr;
        std::vector<Slot> _slots;
        std::vector<int> _free;
        std::vector<std::vector<int>> _byTile;
        std::vector<dtCompressedTileRef> _queued;
        std::vector<unsigned char> _isQueued;  // by tile index
        int _capacity = 0;
        int _count = 0;
    };
}
