// Storage of one component type: dense values, reached from an entity index through its slot.
//
// An entity index gets a slot at the first add of the type for that index (appended: the only
// way the storage grows) and keeps it through removes and re-adds, so the value of an entity
// destroyed mid-walk stays readable until the walk ends and a re-add finds the same storage.
// Only the world's compaction (between frames, with no walk in progress) moves values, to lay
// them out in the order of the filter that walks them.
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
            return entity < _slotOf.size() && (_slotOf[entity] & Absent) == 0;
        }
        // The storage slot of an entity holding the component (tags: 0).
        // @warning Has(entity).
        [[nodiscard]] std::uint32_t SlotOf(std::uint32_t entity) const { return _slotOf[entity]; }
        // Marks present; the value of a non-reset type is set to its default.
        virtual void Add(std::uint32_t entity) = 0;
        // Marks absent and runs the reset hook where the type declares one.
        virtual void Remove(std::uint32_t entity) = 0;
        // Moves the values so that new slot i holds what old slot newToOld[i] held; newToOld is a
        // permutation of every slot. Tags hold no values and ignore it.
        virtual void Reorder(const std::vector<std::uint32_t>& newToOld) = 0;
        [[nodiscard]] virtual bool HoldsValues() const = 0;
        [[nodiscard]] virtual std::uint32_t SlotCount() const = 0;
        // Filters that include or exclude this type, by filter index in the world.
        std::vector<std::uint32_t> Includers;
        std::vector<std::uint32_t> Excluders;

    protected:
        // A slot entry: the slot, with this bit set while the entity does not hold the component.
        // An index that never held it reads as Absent with every slot bit set.
        static constexpr std::uint32_t Absent = 0x8000'0000u;
        static constexpr std::uint32_t Never = 0xFFFF'FFFFu;

        void Reserve(std::uint32_t entity)
        {
            if (entity >= _slotOf.size())
                _slotOf.resize(GrowTo(entity), Never);
        }
        static std::size_t GrowTo(std::uint32_t entity)
        {
            std::size_t size = 64;
            while (size <= entity)
                size *= 2;
            return size;
        }
        std::vector<std::uint32_t> _slotOf;  // by entity index
    };

    template <typename T, bool Tag = IsTag<T>>
    class Pool final : public IPool
    {
    public:
        void Add(std::uint32_t entity) override
        {
            Reserve(entity);
            std::uint32_t& slot = _slotOf[entity];
            if (slot == Never)
            {
                slot = static_cast<std::uint32_t>(_items.size());
                if (_items.size() == _items.capacity())
                    _items.reserve(_items.empty() ? 64 : _items.size() * 2);
                _items.emplace_back();
                if constexpr (AutoResetComponent<T>)
                    _items.back().AutoReset();
                _entityOf.push_back(entity);
                return;
            }
            slot &= ~Absent;
            if constexpr (!AutoResetComponent<T>)
                _items[slot] = T{};
        }
        void Remove(std::uint32_t entity) override
        {
            _slotOf[entity] |= Absent;
            if constexpr (AutoResetComponent<T>)
                _items[_slotOf[entity] & ~Absent].AutoReset();
        }
        void Reorder(const std::vector<std::uint32_t>& newToOld) override
        {
            std::vector<T> items;
            items.reserve(_items.capacity());
            std::vector<std::uint32_t> entityOf(_entityOf.size());
            for (std::uint32_t slot = 0; slot < newToOld.size(); ++slot)
            {
                const std::uint32_t old = newToOld[slot];
                items.push_back(std::move(_items[old]));
                const std::uint32_t entity = _entityOf[old];
                entityOf[slot] = entity;
                _slotOf[entity] = (_slotOf[entity] & Absent) | slot;
            }
            _items.swap(items);
            _entityOf.swap(entityOf);
        }
        [[nodiscard]] bool HoldsValues() const override { return true; }
        [[nodiscard]] std::uint32_t SlotCount() const override { return static_cast<std::uint32_t>(_items.size()); }

        // @warning References stay valid until the next add of this type grows the pool, or
        // until the world compacts between frames. Has(entity).
        [[nodiscard]] T& Value(std::uint32_t entity) { return _items[_slotOf[entity]]; }
        [[nodiscard]] T& At(std::size_t slot) { return _items[slot]; }
        [[nodiscard]] T* Data() { return _items.data(); }
        // What a Get through a dead handle hands out: a value of no entity, fresh on every call.
        [[nodiscard]] T& Scratch()
        {
            Detail::ResetValue(_scratch);
            return _scratch;
        }

    private:
        std::vector<T> _items;
        std::vector<std::uint32_t> _entityOf;  // by slot
        T _scratch{};
    };

    // Tags keep presence only; every read hands out the same empty value.
    template <typename T>
    class Pool<T, true> final : public IPool
    {
    public:
        void Add(std::uint32_t entity) override
        {
            Reserve(entity);
            _slotOf[entity] = 0;
        }
        void Remove(std::uint32_t entity) override { _slotOf[entity] = Never; }
        void Reorder(const std::vector<std::uint32_t>&) override {}
        [[nodiscard]] bool HoldsValues() const override { return false; }
        [[nodiscard]] std::uint32_t SlotCount() const override { return 0; }
        [[nodiscard]] T& Value(std::uint32_t) { return _value; }
        [[nodiscard]] T& At(std::size_t) { return _value; }
        [[nodiscard]] T& Scratch() { return _value; }

    private:
        T _value{};
    };
}
