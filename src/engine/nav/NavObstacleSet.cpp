// Obstacle slots with salted references, per-tile obstacle lists and the rebuild queue.
#include "engine/nav/NavObstacleSet.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // A reference holds the slot (plus one) in its low 16 bits and the slot's salt above.
        constexpr unsigned int SlotBits = 16;
        constexpr unsigned int SlotMask = (1u << SlotBits) - 1u;
        constexpr unsigned int SaltMask = 0xffffu;
    }

    void NavObstacleSet::Reset(const dtTileCache* tiles, int capacity)
    {
        _tiles = tiles;
        // References store the slot plus one in 16 bits, so at most 65535 slots fit: the last
        // slot, 65534, is stored as 65535.
        _capacity = std::clamp(capacity, 0, static_cast<int>(SlotMask));
        // Dropping the slots restarts their salts at 1, so a reference from before a Reset could
        // match a new obstacle. Holders must forget theirs, as NavMeshWorld::Rebuild does.
        _slots.clear();
        _free.clear();
        _byTile.assign(tiles ? static_cast<std::size_t>(tiles->getTileCount()) : 0u, {});
        _queued.clear();
        _isQueued.assign(_byTile.size(), 0);
        _count = 0;
    }

    unsigned int NavObstacleSet::Add(const NavObstacle& obstacle)
    {
        if (_count >= _capacity)
            return 0;
        int slot = 0;
        if (!_free.empty())
        {
            slot = _free.back();
            _free.pop_back();
        }
        else
        {
            slot = static_cast<int>(_slots.size());
            _slots.emplace_back();
        }
        Slot& s = _slots[static_cast<std::size_t>(slot)];
        s.Obstacle = obstacle;
        s.Live = true;
        ++_count;
        for (int i = 0; i < obstacle.TouchedCount; ++i)
            _byTile[_tiles->decodeTileIdTile(obstacle.Touched[i])].push_back(slot);
        Queue(obstacle);
        // Adding one to the slot keeps the reference from being 0, which means failure. The first
        // obstacle in slot 0 with salt 1 gets 65536 + 1 = 65537.
        return (s.Salt << SlotBits) | static_cast<unsigned int>(slot + 1);
    }

    bool NavObstacleSet::Remove(unsigned int ref)
    {
        const unsigned int index = ref & SlotMask;
        if (index == 0 || index > _slots.size())
            return false;
        const int slot = static_cast<int>(index - 1);
        Slot& s = _slots[static_cast<std::size_t>(slot)];
        // The salt rejects a reference to an earlier occupant: after 65537 is removed, slot 0 has
        // salt 2 and hands out 131073, so 65537 no longer matches.
        if (!s.Live || s.Salt != (ref >> SlotBits))
            return false;
        for (int i = 0; i < s.Obstacle.TouchedCount; ++i)
        {
            std::vector<int>& list = _byTile[_tiles->decodeTileIdTile(s.Obstacle.Touched[i])];
            const auto at = std::find(list.begin(), list.end(), slot);
            if (at != list.end())
            {
                *at = list.back();
                list.pop_back();
            }
        }
        // The tiles are queued so that they are rebuilt without this obstacle, which has already
        // left their lists.
        Queue(s.Obstacle);
        s.Live = false;
        s.Salt = (s.Salt + 1) & SaltMask;
        // After 65535 the salt wraps to 1 rather than 0, so a number with empty upper bits never
        // matches a slot.
        if (s.Salt == 0)
            s.Salt = 1;
        _free.push_back(slot);
        --_count;
        return true;
    }

    void NavObstacleSet::Queue(const NavObstacle& obstacle)
    {
        for (int i = 0; i < obstacle.TouchedCount; ++i)
        {
            const unsigned int tile = _tiles->decodeTileIdTile(obstacle.Touched[i]);
            // The flag spares a search through the queue and keeps a tile touched by many
            // obstacles to a single rebuild.
            if (_isQueued[tile])
                continue;
            _isQueued[tile] = 1;
            _queued.push_back(obstacle.Touched[i]);
        }
    }

    void NavObstacleSet::TakeQueuedTiles(std::vector<dtCompressedTileRef>& out)
    {
        // The swap hands over the list without copying and keeps the caller's old buffer for the
        // next round; its former contents are discarded. The flags are then lowered so that later
        // changes can queue these tiles again.
        out.swap(_queued);
        _queued.clear();
        for (const dtCompressedTileRef ref : out)
            _isQueued[_tiles->decodeTileIdTile(ref)] = 0;
    }
}
