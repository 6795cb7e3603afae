// The entity world: entities, component pools and filters.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
#include "ecs/Errors.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"

namespace Ecs
{
    class World
    {
    public:
        World();
        World(const World&) = delete;
        World& operator=(const World&) = delete;
        ~World();

        [[nodiscard]] Entity NewEntity();

        // Get-or-add: a new component starts from its default (or, for a reset type, reset) state.
        // On a handle that is not alive (destroyed, recycled slot, other or destroyed world) it
        // touches no entity: it hands out a fresh scratch value and reports the misuse, once
        // per component type.
        // @warning The reference stays valid until the next add of that type grows its pool, or
        // until the world compacts between frames (see Compact).
        template <typename T>
        T& Get(Entity entity)
        {
            if (!IsAlive(entity)) [[unlikely]]
                return DeadGet<T>(entity);
            Pool<T>& pool = PoolOf<T>();
            if (!pool.Has(entity.Index))
                AddComponent(entity.Index, pool, ComponentTypeId<T>());
            return pool.Value(entity.Index);
        }
        template <typename T>
        [[nodiscard]] bool Has(Entity entity) const
        {
            const TypeId id = ComponentTypeId<T>();
            return IsAlive(entity) && id < _pools.size() && _pools[id] && _pools[id]->Has(entity.Index);
        }
        // Removes the component if present; removing the last one destroys the entity.
        template <typename T>
        void Del(Entity entity)
        {
            const TypeId id = ComponentTypeId<T>();
            if (IsAlive(entity) && id < _pools.size() && _pools[id] && _pools[id]->Has(entity.Index))
                RemoveComponent(entity.Index, id, true);
        }
        // Removes every component (running reset hooks) and recycles the entity.
        void Destroy(Entity entity);
        // Inline: every Get through a handle asks.
        [[nodiscard]] bool IsAlive(const Entity& entity) const
        {
            if (_destroyed || entity.WorldId != _id || entity.Index >= _slots.size())
                return false;
            const Slot& slot = _slots[entity.Index];
            return slot.InUse && slot.Generation == entity.Generation;
        }
        [[nodiscard]] int ComponentCount(Entity entity) const;

        // The one filter instance for this include/exclude set; it starts with every current member.
        template <typename F>
        F& GetFilter()
        {
            auto it = _filterByType.find(std::type_index(typeid(F)));
            if (it != _filterByType.end())
                return static_cast<F&>(*_filters[it->second]);
            auto filter = std::make_unique<F>(*this);
            F& ref = *filter;
            RegisterFilter(std::move(filter), std::type_index(typeid(F)));
            return ref;
        }

        // Lays the components out again in the order of the filters that walk them, where enough
        // members changed since the last time to pay for it; a frame without such changes pays
        // one test. Call it only where no component reference is held (between frames): it may
        // move every value. It does nothing while any filter is being walked. True if it moved
        // any storage.
        //
        // Each pool holding values is ordered by one filter: filters by member count, largest
        // first, ties by creation order, each taking the included pools no earlier one took. A
        // pool is reordered once the members of its filter changed out of storage order (a
        // leaver's place refilled, a joiner off the end of the run) an eighth as many times as
        // the largest pool the filter includes has slots, at least 64, since the world last
        // looked: that filter's members first, in filter order, then every other slot in its old
        // order.
        // Filter order, values and reset state are unchanged; only where they are stored moves.
        bool Compact() { return _compactionDue && CompactPools(false); }
        // The same, for every pool whose filter's members are not already in storage order,
        // however few changes there were (after a level load, say).
        bool CompactAll() { return CompactPools(true); }

        // Destroys every live entity (reset hooks run) and marks the world destroyed.
        void DestroyWorld();
        [[nodiscard]] bool IsDestroyed() const { return _destroyed; }
        [[nodiscard]] int LiveEntityCount() const { return _liveCount; }
        [[nodiscard]] std::uint32_t Id() const { return _id; }

        // Internal: pools by type id, and iteration locks held across the world.
        template <typename T>
        Pool<T>& PoolOf()
        {
            const TypeId id = ComponentTypeId<T>();
            if (id >= _pools.size())
                _pools.resize(id + 1);
            if (!_pools[id])
                _pools[id] = std::make_unique<Pool<T>>();
            return static_cast<Pool<T>&>(*_pools[id]);
        }
        IPool* PoolById(TypeId id) const { return id < _pools.size() ? _pools[id].get() : nullptr; }
        IPool& EnsurePool(TypeId id);
        void AddLock() { ++_locks; }
        void MarkCompactionDue() { _compactionDue = true; }
        void ReleaseLock();
        // The generation of the entity a filter lists at this index. A listed entity that is no
        // longer alive died during the walk in progress (slots are reused only once every walk
        // has ended), so it is the slot's previous generation: the handle stays dead for good.
        [[nodiscard]] std::uint32_t MemberGeneration(std::uint32_t index) const
        {
            const Slot& slot = _slots[index];
            return slot.InUse ? slot.Generation : slot.Generation - 1;
        }

    private:
        struct Slot
        {
            std::uint32_t Generation = 1;
            // One per pool holding the entity: bounded by the number of component types.
            std::uint32_t Components = 0;
            bool InUse = false;
        };
        void AddComponent(std::uint32_t entity, IPool& pool, TypeId id);
        void RemoveComponent(std::uint32_t entity, TypeId id, bool destroyWhenEmpty);
        void Recycle(std::uint32_t entity);
        void RegisterFilter(std::unique_ptr<FilterBase> filter, std::type_index type);
        bool CompactPools(bool all);
        template <typename T>
        [[gnu::cold, gnu::noinline]] T& DeadGet(const Entity& entity)
        {
            ReportDeadGet(entity, ComponentTypeId<T>(), &TypeName<T>);
            return PoolOf<T>().Scratch();
        }
        void ReportDeadGet(const Entity& entity, TypeId id, std::string (*typeName)());

        std::vector<Slot> _slots;
        std::vector<std::uint32_t> _free;
        std::vector<std::uint32_t> _scratch;
        std::vector<std::uint32_t> _freeWhenUnlocked;  // destroyed while a filter was walked
        std::vector<std::unique_ptr<IPool>> _pools;    // by type id; null where unused here
        std::vector<std::unique_ptr<FilterBase>> _filters;
        std::unordered_map<std::type_index, std::size_t> _filterByType;
        std::vector<bool> _deadGetReported;  // by type id
        std::vector<std::uint32_t> _newToOld;   // compaction scratch
        std::vector<std::uint8_t> _taken;       // compaction scratch
        int _locks = 0;
        int _liveCount = 0;
        bool _destroyed = false;
        bool _compactionDue = false;
        std::uint32_t _id;
    };

    // Entity member templates, defined once World is complete.
    namespace Detail
    {
        [[gnu::cold]] void ReportWorldlessGet(const Entity& entity, std::string (*typeName)());

        // What Get hands out through a handle whose world is gone (or the null handle).
        template <typename T>
        T& WorldlessScratch(const Entity& entity)
        {
            static bool reported = false;
            if (!reported)
            {
                reported = true;
                ReportWorldlessGet(entity, &TypeName<T>);
            }
            static T value{};
            ResetValue(value);
            return value;
        }
    }

    template <typename T>
    T& Entity::Get() const
    {
        if (World* world = Owner())
            return world->Get<T>(*this);
        return Detail::WorldlessScratch<T>(*this);
    }
    template <typename T>
    bool Entity::Has() const
    {
        World* world = Owner();
        return world && world->Has<T>(*this);
    }
    template <typename T>
    void Entity::Del() const
    {
        if (World* world = Owner())
            world->Del<T>(*this);
    }

    inline Entity FilterBase::GetEntity(int i) const
    {
        const std::uint32_t index = _entities[static_cast<std::size_t>(i)];
        return Entity{index, _world->MemberGeneration(index), _world->Id()};
    }

    template <typename... Is, typename... Es>
    Filter<Inc<Is...>, Exc<Es...>>::Filter(World& world)
        : FilterBase(world, {ComponentTypeId<Is>()...}, {ComponentTypeId<Es>()...}),
          _pools(&world.PoolOf<Is>()...)
    {
        (world.PoolOf<Es>(), ...);
    }
}
