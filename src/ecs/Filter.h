// Filters: the entities holding every included type and none of the excluded ones.
//
// Order: an entity joins at the end; a leaver's index is filled by the last member.
// While a filter is being walked (range-for over it), joins and leaves are recorded and
// applied in order when the outermost walk ends; the walk visits the count it began with.
#pragma once

#include <iterator>
#include <utility>
#include <cstdint>
#include <tuple>
#include <vector>

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
#include "ecs/Pool.h"

namespace Ecs
{
    template <typename... Ts>
    struct Inc
    {
        static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "a filter includes 1 to 4 types");
    };
    template <typename... Ts>
    struct Exc
    {
        static_assert(sizeof...(Ts) <= 2, "a filter excludes at most 2 types");
    };

    class FilterBase
    {
    public:
        FilterBase(World& world, std::vector<TypeId> include, std::vector<TypeId> exclude);
        FilterBase(const FilterBase&) = delete;
        FilterBase& operator=(const FilterBase&) = delete;
        virtual ~FilterBase() = default;

        [[nodiscard]] int Count() const { return static_cast<int>(_entities.size()); }
        [[nodiscard]] bool IsEmpty() const { return _entities.empty(); }
        // @warning 0 <= i < Count().
        [[nodiscard]] Entity GetEntity(int i) const;
        [[nodiscard]] const std::vector<TypeId>& Include() const { return _include; }
        [[nodiscard]] const std::vector<TypeId>& Exclude() const { return _exclude; }

        // Walk support: a range-for keeps the filter locked for exactly the loop's lifetime.
        class Iterator
        {
        public:
            Iterator(FilterBase& filter) : _filter(&filter), _count(filter.Count()) { _filter->Lock(); }
            Iterator(const Iterator&) = delete;
            Iterator& operator=(const Iterator&) = delete;
            ~Iterator() { _filter->Unlock(); }
            int operator*() const { return _index; }
            Iterator& operator++()
            {
                ++_index;
                return *this;
            }
            bool operator!=(std::default_sentinel_t) const { return _index < _count; }

        private:
            FilterBase* _filter;
            int _index = 0;
            int _count;
        };
        Iterator begin() { return Iterator(*this); }
        std::default_sentinel_t end() { return {}; }

        // Called by the world when an entity starts or stops matching.
        void OnMatch(std::uint32_t entity);
        void OnUnmatch(std::uint32_t entity);
        [[nodiscard]] bool Matches(std::uint32_t entity) const;
        [[nodiscard]] bool IsLocked() const { return _lockCount > 0; }
        // True while the members are exactly the consecutive entity indices from the first one
        // (the usual state of a filter whose entities were made together and none left early).
        [[nodiscard]] bool IsContiguous() const { return _contiguous; }
        // Called once the typed filter has made sure its pools exist.
        void ResolvePools();

    protected:
        void Lock();
        void Unlock();
        World* _world;
        std::vector<std::uint32_t> _entities;

    private:
        void Join(std::uint32_t entity);
        void Leave(std::uint32_t entity);

        struct Change
        {
            std::uint32_t Entity;
            bool Joins;
        };
        std::vector<TypeId> _include;
        std::vector<TypeId> _exclude;
        std::vector<IPool*> _includePools;
        std::vector<IPool*> _excludePools;
        std::vector<std::int32_t> _indexOf;  // entity index -> position, or -1
        std::vector<Change> _pending;
        int _lockCount = 0;
        bool _contiguous = true;
    };

    template <typename IncList, typename ExcList = Exc<>>
    class Filter;

    // Typed access to the included components: Get1(i) .. Get4(i) in include order.
    template <typename... Is, typename... Es>
    class Filter<Inc<Is...>, Exc<Es...>> final : public FilterBase
    {
    public:
        explicit Filter(World& world);

        template <std::size_t N>
        using Type = std::tuple_element_t<N, std::tuple<Is...>>;

        // @warning The reference stays valid until the next add of that type grows its pool.
        template <std::size_t N>
        [[nodiscard]] Type<N>& Get(int i) const
        {
            static_assert(!IsTag<Type<N>>, "tags have no value to read");
            return std::get<N>(_pools)->Value(_entities[static_cast<std::size_t>(i)]);
        }
        [[nodiscard]] auto& Get1(int i) const { return Get<0>(i); }
        [[nodiscard]] auto& Get2(int i) const { return Get<1>(i); }
        [[nodiscard]] auto& Get3(int i) const { return Get<2>(i); }
        [[nodiscard]] auto& Get4(int i) const { return Get<3>(i); }

        // Calls fn(components...) for each member, with the same walk rules as a range-for.
        // Over contiguous members it runs straight through the pools, which lets the compiler
        // vectorise the body; use it for the hottest loops that do not need the entity.
        template <typename Fn>
        void Each(Fn&& fn)
        {
            EachImpl(fn, std::index_sequence_for<Is...>{});
        }

    private:
        template <typename Fn, std::size_t... N>
        void EachImpl(Fn& fn, std::index_sequence<N...>)
        {
            Lock();
            const std::size_t count = _entities.size();
            const auto bases = std::make_tuple(Base(std::get<N>(_pools))...);
            if (IsContiguous() && count > 0)
            {
                const std::uint32_t first = _entities[0];
                const auto last = static_cast<std::uint32_t>(first + count);
                for (std::uint32_t e = first; e < last; ++e)
                    fn(At(std::get<N>(bases), e)...);
            }
            else
            {
                const std::uint32_t* entities = _entities.data();
                for (std::size_t i = 0; i < count; ++i)
                    fn(At(std::get<N>(bases), entities[i])...);
            }
            Unlock();
        }

        // Raw storage for value types; the pool itself for tags, which hand out one value.
        template <typename T>
        static auto Base(Pool<T>* pool)
        {
            if constexpr (IsTag<T>)
                return pool;
            else
                return pool->Data();
        }
        template <typename T>
        static T& At(Pool<T>* tagPool, std::uint32_t e)
        {
            return tagPool->Value(e);
        }
        template <typename T>
        static T& At(T* base, std::uint32_t e)
        {
            return base[e];
        }
        std::tuple<Pool<Is>*...> _pools;
    };
}
