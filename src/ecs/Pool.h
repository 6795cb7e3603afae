// Storage of one component type, indexed directly by entity index.
// Direct indexing keeps filter iteration one indirection away from a plain array walk,
// and keeps the value of an entity destroyed mid-iteration readable until the walk ends.
#pragma once

#include <cstdint>
#include <vector>

#include "ecs/ComponentType.h"

namespace Ecs
{
    namespace Detail
    {
        // The state a new component starts from.
        template <typename T>
        void ResetValue(T& value)
        {
            if constexpr (AutoResetComponent<T>)
                value.AutoReset();
            else
                value = T{};
        }
    }

    class IPool
    {
    public:
        virtual ~IPool() = default;
        [[nodiscard]] bool Has(std::uint32_t entity) const
        {
            return entity < _present.size() && _present[entity] != 0;
        }
        // Marks present; the value of a non-reset type is set to its default.
        virtual void Add(std::uint32_t entity) = 0;
        // Marks absent and runs the reset hook where the type declares one.
        virtual void Remove(std::uint32_t entity) = 0;
        // Filters that include or exclude this type, by filter index in the world.
        std::vector<std::uint32_t> Includers;
        std::vector<std::uint32_t> Excluders;

    protected:
        void MarkPresent(std::uint32_t entity)
        {
            if (entity >= _present.size())
                _present.resize(GrowTo(entity), 0);
            _present[entity] = 1;
        }
        static std::size_t GrowTo(std::uint32_t entity)
        {
            std::size_t size = 64;
            while (size <= entity)
                size *= 2;
            return size;
        }
        std::vector<std::uint8_t> _present;
    };

    template <typename T, bool Tag = IsTag<T>>
    class Pool final : public IPool
    {
    public:
        void Add(std::uint32_t entity) override
        {
            if (entity >= _items.size())
                Grow(entity);
            else if constexpr (!AutoResetComponent<T>)
                _items[entity] = T{};
            MarkPresent(entity);
        }
        void Remove(std::uint32_t entity) override
        {
            _present[entity] = 0;
            if constexpr (AutoResetComponent<T>)
                _items[entity].AutoReset();
        }
        // @warning References stay valid until the next add of this type grows the pool.
        [[nodiscard]] T& Value(std::uint32_t entity) { return _items[entity]; }
        [[nodiscard]] T* Data() { return _items.data(); }
        // What a Get through a dead handle hands out: a value of no entity, fresh on every call.
        [[nodiscard]] T& Scratch()
        {
            Detail::ResetValue(_scratch);
            return _scratch;
        }

    private:
        void Grow(std::uint32_t entity)
        {
            const std::size_t old = _items.size();
            _items.resize(GrowTo(entity));
            if constexpr (AutoResetComponent<T>)
                for (std::size_t i = old; i < _items.size(); ++i)
                    _items[i].AutoReset();
        }
        std::vector<T> _items;
        T _scratch{};
    };

    // Tags keep presence only; every read hands out the same empty value.
    template <typename T>
    class Pool<T, true> final : public IPool
    {
    public:
        void Add(std::uint32_t entity) override { MarkPresent(entity); }
        void Remove(std::uint32_t entity) override { _present[entity] = 0; }
        [[nodiscard]] T& Value(std::uint32_t) { return _value; }
        [[nodiscard]] T& Scratch() { return _value; }

    private:
        T _value{};
    };
}
