// Entity slots, component add/remove with filter bookkeeping, world registry.
#include "ecs/World.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace Ecs
{
    namespace
    {
        // Index 0 is the null world.
        std::vector<World*>& Worlds()
        {
            // Built on first use, so the registry exists even for a world constructed during
            // static initialisation. A world's id is its position here, and entries are nulled
            // rather than erased, so an id is not given out twice.
            static std::vector<World*> worlds{nullptr};
            return worlds;
        }
    }

    World* WorldById(std::uint32_t id)
    {
        auto& worlds = Worlds();
        return id < worlds.size() ? worlds[id] : nullptr;
    }

    bool Entity::IsAlive() const
    {
        const World* world = Owner();
        return world && world->IsAlive(*this);
    }

    void Entity::Destroy() const
    {
        if (World* world = Owner(); world && world->IsAlive(*this))
            world->Destroy(*this);
    }

    // The id is read before the body appends the world, so it equals the position the world is
    // about to take: the first world sees size 1 and gets id 1.
    World::World() : _id(static_cast<std::uint32_t>(Worlds().size()))
    {
        Worlds().push_back(this);
    }

    World::~World()
    {
        // Entities are torn down while the registry still resolves this id, so handles used during
        // teardown can find their world. The entry is cleared afterwards.
        DestroyWorld();
        Worlds()[_id] = nullptr;
    }

    Entity World::NewEntity()
    {
        std::uint32_t index;
        if (!_free.empty())
        {
            // The most recently freed slot is reused first. Recycle has already raised its
            // generation, so older handles to this index do not match the new entity.
            index = _free.back();
            _free.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.InUse = true;
        slot.Components = 0;
        ++_liveCount;
        return Entity{index, slot.Generation, _id};
    }

    int World::ComponentCount(Entity entity) const
    {
        return IsAlive(entity) ? _slots[entity.Index].Components : 0;
    }

    IPool& World::EnsurePool(TypeId id)
    {
        // The pool must exist already; the check vanishes when asserts are compiled out.
        // RegisterFilter can rely on this because the filter's constructor creates a pool for each
        // included and excluded type.
        assert(id < _pools.size() && _pools[id]);
        return *_pools[id];
    }

    // The entity must not hold the component yet, as Get checks. Otherwise it would be counted
    // twice and reported again to filters that already list it.
    void World::AddComponent(std::uint32_t entity, IPool& pool, TypeId)
    {
        // Filters excluding the type stop matching; find which matched before the add.
        _scratch.clear();
        for (std::uint32_t f : pool.Excluders)
            if (_filters[f]->Matches(entity))
                _scratch.push_back(f);
        pool.Add(entity);
        ++_slots[entity].Components;
        // With a filter that includes A and excludes B, adding B to an entity holding A puts that
        // filter in _scratch while it still matches, and the entity leaves it here.
        for (std::uint32_t f : _scratch)
            _filters[f]->OnUnmatch(entity);
        // No filter including this type could match before the add, so each match found now is a
        // new member.
        for (std::uint32_t f : pool.Includers)
            if (_filters[f]->Matches(entity))
                _filters[f]->OnMatch(entity);
    }

    void World::RemoveComponent(std::uint32_t entity, TypeId id, bool destroyWhenEmpty)
    {
        IPool& pool = *_pools[id];
        // This has to precede the removal: once the component is gone these filters no longer
        // match, and there would be no telling which of them listed the entity.
        for (std::uint32_t f : pool.Includers)
            if (_filters[f]->Matches(entity))
                _filters[f]->OnUnmatch(entity);
        pool.Remove(entity);
        Slot& slot = _slots[entity];
        --slot.Components;
        // The reverse case: a filter excluding this type can match only now that the component is
        // gone.
        for (std::uint32_t f : pool.Excluders)
            if (_filters[f]->Matches(entity))
                _filters[f]->OnMatch(entity);
        if (destroyWhenEmpty && slot.Components == 0)
            Recycle(entity);
    }

    void World::Destroy(Entity entity)
    {
        if (!IsAlive(entity))
            return;
        // Stops as soon as the count reaches zero. The entity may briefly join a filter on the
        // way: if B has the lower id, removing it makes a filter that includes A and excludes B
        // match, until A is removed too.
        for (TypeId id = 0; id < _pools.size() && _slots[entity.Index].Components > 0; ++id)
            if (_pools[id] && _pools[id]->Has(entity.Index))
                RemoveComponent(entity.Index, id, false);
        // The removals above pass false for destroyWhenEmpty so that the slot is recycled once,
        // here, which also covers an entity that had no components.
        Recycle(entity.Index);
    }

    void World::Recycle(std::uint32_t entity)
    {
        Slot& slot = _slots[entity];
        // MemberGeneration depends on this flag and the generation step below going together: for
        // a slot not in use it reports the generation minus one, which is the dead entity's own.
        slot.InUse = false;
        --_liveCount;
        // A slot whose generation would wrap is retired: reusing it could bring an old handle
        // back to life.
        if (++slot.Generation == 0)
            return;
        // A filter being walked may still list this index; reuse it only once every walk ends.
        (_locks > 0 ? _freeWhenUnlocked : _free).push_back(entity);
    }

    namespace
    {
        std::string Describe(const Entity& entity)
        {
            return "(index " + std::to_string(entity.Index) + ", generation " + std::to_string(entity.Generation) +
                   ", world " + std::to_string(entity.WorldId) + ")";
        }
    }

    void World::ReportDeadGet(const Entity& entity, TypeId id, std::string (*typeName)())
    {
        if (id >= _deadGetReported.size())
            _deadGetReported.resize(id + 1, false);
        if (_deadGetReported[id])
            return;
        _deadGetReported[id] = true;
        // The order matters: a destroyed world is named before a foreign handle, and the last case
        // covers stale generations and indexes out of range.
        const char* why = _destroyed ? "in a destroyed world" : entity.WorldId != _id ? "of another world" : "that is not alive";
        ReportError("Ecs: Get<" + typeName() + "> on an entity " + why + " " + Describe(entity) +
                    ": no entity was touched, the caller got a scratch value. Later cases for this type in this "
                    "world are not reported.");
    }

    void Detail::ReportWorldlessGet(const Entity& entity, std::string (*typeName)())
    {
        // Reports on every call; the limit of one per type is kept by the static flag in
        // WorldlessScratch.
        const char* why = entity.IsNull() ? "the null handle" : "a handle whose world no longer exists";
        ReportError("Ecs: Get<" + typeName() + "> on " + why + " " + Describe(entity) +
                    ": the caller got a scratch value. Later cases for this type are not reported.");
    }

    void World::ReleaseLock()
    {
        // Walks can nest, so only the release that brings the count to zero hands the waiting
        // slots back. Each call must pair with an AddLock.
        if (--_locks == 0 && !_freeWhenUnlocked.empty())
        {
            _free.insert(_free.end(), _freeWhenUnlocked.begin(), _freeWhenUnlocked.end());
            _freeWhenUnlocked.clear();
        }
    }

    void World::RegisterFilter(std::unique_ptr<FilterBase> filter, std::type_index type)
    {
        // The position the filter takes when it is appended at the end; the pools refer to filters
        // by this index.
        const auto index = static_cast<std::uint32_t>(_filters.size());
        filter->ResolvePools();
        for (TypeId id : filter->Include())
            EnsurePool(id).Includers.push_back(index);
        for (TypeId id : filter->Exclude())
            EnsurePool(id).Excluders.push_back(index);
        // A filter made after entities exist starts with all current members, in slot order.
        for (std::uint32_t e = 0; e < _slots.size(); ++e)
            if (_slots[e].InUse && filter->Matches(e))
                filter->OnMatch(e);
        _filterByType.emplace(type, _filters.size());
        _filters.push_back(std::move(filter));
    }

    bool World::CompactPools(bool all)
    {
        // A walk in progress holds member positions, and its body references into the pools.
        if (_locks > 0)
            return false;
        // Cleared only past the lock test, so a request refused during a walk stays pending for
        // the next Compact.
        _compactionDue = false;

        // Which filter orders each pool: the largest first, ties by creation order.
        std::vector<std::uint32_t> byCount(_filters.size());
        std::iota(byCount.begin(), byCount.end(), 0u);
        std::stable_sort(byCount.begin(), byCount.end(), [this](std::uint32_t a, std::uint32_t b) {
            return _filters[a]->Count() > _filters[b]->Count();
        });
        struct Claim
        {
            std::uint32_t Filter = 0;
            // Position of the pool's type in the filter's include list, as MemberSlot expects it.
            std::uint32_t Include = 0;
            bool Taken = false;
        };
        std::vector<Claim> claims(_pools.size());
        for (std::uint32_t f : byCount)
        {
            const std::vector<TypeId>& include = _filters[f]->Include();
            // The first filter to reach a pool keeps it. If filter 0 has 10 members and includes
            // A, and filter 1 has 50 and includes A and B, filter 1 orders both pools.
            for (std::uint32_t k = 0; k < include.size(); ++k)
                if (Claim& claim = claims[include[k]]; !claim.Taken && _pools[include[k]]->HoldsValues())
                    claim = {f, k, true};
        }

        std::vector<bool> moved(_pools.size(), false);
        bool any = false;
        for (TypeId id = 0; id < _pools.size(); ++id)
        {
            const Claim& claim = claims[id];
            if (!claim.Taken)
                continue;
            const FilterBase& filter = *_filters[claim.Filter];
            if (!all && !filter.WantsCompaction())
                continue;
            const auto members = static_cast<std::uint32_t>(filter.Count());
            std::uint32_t inPlace = 0;
            // Counts the leading members whose value already sits at the slot equal to their
            // position.
            while (inPlace < members && filter.MemberSlot(claim.Include, inPlace) == inPlace)
                ++inPlace;
            if (inPlace == members)
                continue;  // already the layout this would make
            IPool& pool = *_pools[id];
            // Builds a full permutation, new slot to old slot. With 5 slots and members at slots 3
            // and 1, the result is 3, 1, 0, 2, 4.
            _taken.assign(pool.SlotCount(), 0);
            _newToOld.clear();
            for (std::uint32_t i = 0; i < members; ++i)
            {
                const std::uint32_t slot = filter.MemberSlot(claim.Include, i);
                _newToOld.push_back(slot);
                _taken[slot] = 1;
            }
            for (std::uint32_t slot = 0; slot < _taken.size(); ++slot)
                if (!_taken[slot])
                    _newToOld.push_back(slot);
            pool.Reorder(_newToOld);
            moved[id] = true;
            any = true;
        }

        for (const auto& filter : _filters)
        {
            // Reset only after all pools are done, because one filter may order several pools and
            // WantsCompaction is asked for each.
            if (all || filter->WantsCompaction())
                filter->ResetDisorder();
            const std::vector<TypeId>& include = filter->Include();
            // Checks every included pool, since a pool may have been reordered on behalf of
            // another filter.
            if (std::any_of(include.begin(), include.end(), [&moved](TypeId id) { return moved[id]; }))
                filter->RefreshSlots();
            filter->UpdateCompactionThreshold();
        }
        return any;
    }

    void World::DestroyWorld()
    {
        if (_destroyed)
            return;
        // The destroyed flag is set after this loop: IsAlive is false once it is set, and Destroy
        // would then return without doing anything.
        for (std::uint32_t e = 0; e < _slots.size(); ++e)
            if (_slots[e].InUse)
                Destroy(Entity{e, _slots[e].Generation, _id});
        _destroyed = true;
    }
}
