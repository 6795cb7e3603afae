// The entity world: entities, component pools and filters.
#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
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
        // @warning The reference stays valid until the next add of that type grows its pool.
        template <typename T>
        T& Get(Entity entity)
        {
            assert(IsAlive(entity) && "Get on a dead entity");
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
        [[nodiscard]] bool IsAlive(const Entity& entity) const;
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
        void ReleaseLock();
        [[nodiscard]] std::uint32_t GenerationOf(std::uint32_t index) const { return _slots[index].Generation; }

    private:
        struct Slot
        {
            std::uint32_t Generation = 1;
            std::uint16_t Components = 0;
            bool InUse = false;
        };
        void AddComponent(std::uint32_t entity, IPool& pool, TypeId id);
        void RemoveComponent(std::uint32_t entity, TypeId id, bool destroyWhenEmpty);
        void Recycle(std::uint32_t entity);
        void RegisterFilter(std::unique_ptr<FilterBase> filter, std::type_index type);

        std::vector<Slot> _slots;
        std::vector<std::uint32_t> _free;
        std::vector<std::uint32_t> _scratch;
        std::vector<std::uint32_t> _freeWhenUnlocked;  // destroyed while a filter was walked
        std::vector<std::unique_ptr<IPool>> _pools;    // by type id; null where unused here
        std::vector<std::unique_ptr<FilterBase>> _filters;
        std::unordered_map<std::type_index, std::size_t> _filterByType;
        int _locks = 0;
        int _liveCount = 0;
        bool _destroyed = false;
        std::uint32_t _id;
    };

    // Entity member templates, defined once World is complete.
    template <typename T>
    T& Entity::Get() const { return Owner()->Get<T>(*this); }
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

    template <typename... Is, typename... Es>
    Filter<Inc<Is...>, Exc<Es...>>::Filter(World& world)
        : FilterBase(world, {ComponentTypeId<Is>()...}, {ComponentTypeId<Es>()...}),
          _pools(&world.PoolOf<Is>()...)
    {
        (world.PoolOf<Es>(), ...);
    }
}
