// Filters: the entities holding every included type and none of the excluded ones.
//
// Order: an entity joins at the end; a leaver's index is filled by the last member.
// While a filter is being walked (range-for over it), joins and leaves are recorded and
// applied in order when the outermost walk ends; the walk visits the count it began with.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
#include "ecs/Pool.h"
#include "ecs/Prefetch.h"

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
        // Defined inline in World.h. A member destroyed during the walk in progress is reported
        // by its own (dead) handle.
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
        // How many leading members sit in consecutive storage slots of every included type from
        // the first member's: all of them while the members joined in slot order and none left
        // early, else up to the earliest position a leaver's replacement took (it grows again
        // only from empty, or when the world compacts). Their components are read without a
        // slot lookup.
        [[nodiscard]] int ConsecutivePrefix() const { return _consecutive; }
        [[nodiscard]] bool IsContiguous() const { return _consecutive == Count(); }
        // How many runs of consecutive storage slots the members form (1 when contiguous).
        [[nodiscard]] std::size_t RunCount() const { return _runCount; }
        // The end of the run of consecutive storage slots that member `from` belongs to.
        // @warning 0 <= from < Count().
        [[nodiscard]] std::size_t RunEnd(std::size_t from) const;
        // Called once the typed filter has made sure its pools exist.
        void ResolvePools();

        // Compaction support, used by the world. Member changes that broke the storage order
        // since the world last looked, and how many of them make moving the storage pay.
        [[nodiscard]] bool WantsCompaction() const { return _disorder >= _compactAt; }
        void ResetDisorder() { _disorder = 0; }
        // Recomputes the threshold from the sizes of the included pools.
        void UpdateCompactionThreshold();
        // The storage slot of member i in the included type at `include` (not a tag).
        [[nodiscard]] std::uint32_t MemberSlot(std::size_t include, std::size_t i) const
        {
            return _base[include] + static_cast<std::uint32_t>(_offsets[_column[include]][i]);
        }
        // Re-reads every member's slots after the world moved an included pool.
        void RefreshSlots();

    protected:
        void Lock();
        void Unlock();
        World* _world;
        std::vector<std::uint32_t> _entities;
        // By include position: a slot fixed while the filter has members (the first member's
        // when it joined an empty filter, or when the world last moved the pool), and each
        // member's slot less that, in filter order. Prefix member i is at offset i. Reads go
        // through the base in every case, which lets the compiler hoist it.
        std::array<std::uint32_t, 4> _base{};
        std::array<std::vector<std::int32_t>, 4> _offsets;
        // Which include's offsets serve each include: while every member has the same offset in
        // all of them (entities given their components together), the first's alone, which
        // halves what a walk past the prefix streams besides the components. Not a char type,
        // which stores to components could alias: its loads are hoisted out of a walk's loop.
        std::array<std::uint32_t, 4> _column{};
        bool _shared = true;  // every include reads the first's offsets
        int _consecutive = 0;  // see ConsecutivePrefix

    private:
        void Join(std::uint32_t entity);
        void Leave(std::uint32_t entity);
        // Sets or clears the run-start mark of member `at` from its neighbour.
        void MarkRunStart(std::size_t at);
        void SetRunStart(std::size_t at, bool starts);
        [[nodiscard]] bool Follows(std::size_t at) const;
        // Gives every include its own offsets, or lets the first's serve all.
        void Unshare();
        void Share();
        void CountDisorder();

        struct Change
        {
            std::uint32_t Entity;
            bool Joins;
        };
        std::vector<TypeId> _include;
        std::vector<TypeId> _exclude;
        std::vector<IPool*> _includePools;
        std::vector<IPool*> _excludePools;
        std::vector<std::uint8_t> _valued;   // include positions of types that hold values
        std::vector<std::uint8_t> _columns;  // the includes whose offsets are kept
        std::vector<std::int32_t> _indexOf;  // entity index -> position, or -1
        // Bit i: member i does not follow member i - 1's slots (member 0 always starts one).
        std::vector<std::uint64_t> _runStarts;
        std::size_t _runCount = 0;
        std::vector<Change> _pending;
        int _lockCount = 0;
        std::uint32_t _disorder = 0;
        std::uint32_t _compactAt = 0;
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

        // @warning The reference stays valid until the next add of that type grows its pool, or
        // until the world compacts between frames.
        template <std::size_t N>
        [[nodiscard]] Type<N>& Get(int i) const
        {
            static_assert(!IsTag<Type<N>>, "tags have no value to read");
            // The same element either way; over the consecutive prefix the address is linear
            // in i, so a walk's loop splits there and its first part runs as a plain array loop.
            // The loads of the bounds and storage sit before the test, so the compiler hoists
            // them out of the loop.
            Type<N>* prefix = std::get<N>(_pools)->Data() + _base[N];
            const std::int32_t* shared = _offsets[FirstValued].data();
            const std::int32_t* own = _offsets[N].data();
            if (i < _consecutive)
                return prefix[i];
            // The test is loop-invariant, so the compiler can version the walk on it: in the
            // shared version every read uses the one list, and loads it once per member.
            return _shared ? ReadPast(prefix, shared, i) : ReadPast(prefix, own, i);
        }
        [[nodiscard]] auto& Get1(int i) const { return Get<0>(i); }
        [[nodiscard]] auto& Get2(int i) const { return Get<1>(i); }
        [[nodiscard]] auto& Get3(int i) const { return Get<2>(i); }
        [[nodiscard]] auto& Get4(int i) const { return Get<3>(i); }

        // Calls fn(components...) for each member in filter order, with the same walk rules as
        // a range-for. Each run of consecutive storage slots is walked straight through the
        // pools, which lets the compiler vectorise the body; members scattered into short runs
        // are read through their slots with the same read-ahead as Get.
        template <typename Fn>
        void Each(Fn&& fn)
        {
            EachImpl(fn, std::index_sequence_for<Is...>{});
        }

    private:
        // The include whose offsets serve every include while they agree.
        static constexpr std::size_t FirstValued = [] {
            constexpr bool tags[] = {IsTag<Is>...};
            std::size_t k = 0;
            while (k + 1 < sizeof...(Is) && tags[k])
                ++k;
            return k;
        }();
        // How many members ahead a read past the consecutive prefix prefetches: far enough to
        // cover a miss to memory at the walk's pace over scattered members (on a churned
        // million, 16 to 64 left more of the misses exposed and 256 was no better).
        static constexpr int Lookahead = 128;
        // Runs shorter than this go through the slot lists: too short to pay for a loop of their
        // own.
        static constexpr std::size_t ShortRun = 8;

        // Runs shorter than ShortRun on average.
        [[nodiscard]] bool IsScattered() const { return RunCount() * ShortRun > _entities.size(); }

        template <typename T>
        [[nodiscard]] T& ReadPast(T* prefix, const std::int32_t* offsets, int i) const
        {
            // Past the prefix, members scattered into short runs lie out of reach of the
            // hardware's stride prefetch, so the read of member i asks for member i + Lookahead's.
            // Members in long runs are left to the hardware: there the hint only costs. The test
            // is loop-invariant: one well-predicted branch per read.
            if (IsScattered())
            {
                const int last = static_cast<int>(_entities.size()) - 1;
                Detail::Prefetch(prefix + offsets[std::min(i + Lookahead, last)]);
            }
            return prefix[offsets[i]];
        }

        // Member k's slot in the included type N (tags: any, they hold one value).
        template <std::size_t N>
        [[nodiscard]] std::uint32_t SlotAt(std::size_t k) const
        {
            if constexpr (IsTag<Type<N>>)
                return 0;
            else
                return MemberSlot(N, k);
        }
        template <std::size_t N>
        void PrefetchAt(std::size_t k) const
        {
            if constexpr (!IsTag<Type<N>>)
                Detail::Prefetch(std::get<N>(_pools)->Data() + MemberSlot(N, k));
        }

        template <typename Fn, std::size_t... N>
        void EachImpl(Fn& fn, std::index_sequence<N...>)
        {
            Lock();
            // Membership changes are deferred while locked, so the slot lists stay put; the pools
            // may grow under fn, so their storage is read afresh for every member.
            const std::size_t count = _entities.size();
            // Members scattered into short runs are walked through the slot lists in one loop.
            const bool byRuns = !IsScattered();
            for (std::size_t i = 0; i < count;)
            {
                const std::size_t end = byRuns ? RunEnd(i) : count;
                if (byRuns && end - i >= ShortRun)
                {
                    const std::size_t length = end - i;
                    const std::array<std::size_t, sizeof...(Is)> first{SlotAt<N>(i)...};
                    for (std::size_t k = 0; k < length; ++k)
                        fn(std::get<N>(_pools)->At(first[N] + k)...);
                }
                else
                {
                    for (std::size_t k = i; k < end; ++k)
                    {
                        (PrefetchAt<N>(std::min(k + static_cast<std::size_t>(Lookahead), count - 1)), ...);
                        fn(std::get<N>(_pools)->At(SlotAt<N>(k))...);
                    }
                }
                i = end;
            }
            Unlock();
        }

        std::tuple<Pool<Is>*...> _pools;
    };
}
