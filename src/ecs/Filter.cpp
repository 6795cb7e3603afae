// Filter membership with the deferred-change rule for walks in progress.
#include "ecs/Filter.h"

#include <algorithm>
#include <bit>

#include "ecs/World.h"

namespace Ecs
{
    FilterBase::FilterBase(World& world, std::vector<TypeId> include, std::vector<TypeId> exclude)
        : _world(&world), _include(std::move(include)), _exclude(std::move(exclude))
    {
    }

    void FilterBase::ResolvePools()
    {
        for (TypeId id : _include)
        {
            IPool& pool = _world->EnsurePool(id);
            // Taken before the push below, so the size is this pool's include position: a tag
            // followed by two value types gives _valued = {1, 2}.
            if (pool.HoldsValues())
                _valued.push_back(static_cast<std::uint8_t>(_includePools.size()));
            _includePools.push_back(&pool);
        }
        for (TypeId id : _exclude)
            _excludePools.push_back(&_world->EnsurePool(id));
        // Needs the complete _valued list: it picks the first valued include as the one whose
        // offsets are kept.
        Share();
        UpdateCompactionThreshold();
    }

    bool FilterBase::Matches(std::uint32_t entity) const
    {
        for (const IPool* pool : _includePools)
            if (!pool->Has(entity))
                return false;
        for (const IPool* pool : _excludePools)
            if (pool->Has(entity))
                return false;
        return true;
    }

    // During a walk the change is only queued, so positions and offsets stay put under the loop;
    // Unlock replays the queue.
    void FilterBase::OnMatch(std::uint32_t entity)
    {
        if (_lockCount > 0)
            _pending.push_back({entity, true});
        else
            Join(entity);
    }

    void FilterBase::OnUnmatch(std::uint32_t entity)
    {
        if (_lockCount > 0)
            _pending.push_back({entity, false});
        else
            Leave(entity);
    }

    void FilterBase::Join(std::uint32_t entity)
    {
        // Grows to at least double, filling with -1 (not a member): at size 100, index 100 gives
        // 200 entries and index 500 gives 501.
        if (entity >= _indexOf.size())
            _indexOf.resize(std::max<std::size_t>(entity + 1, _indexOf.size() * 2), -1);
        if (_indexOf[entity] >= 0)
            return;
        const std::size_t at = _entities.size();
        std::array<std::int32_t, 4> offset{};
        bool same = true;
        for (std::uint8_t k : _valued)
        {
            const std::uint32_t slot = _includePools[k]->SlotOf(entity);
            // The first member fixes the base, so its own offset is 0. Later slots may lie below
            // it: base 10 and slot 7 give -3, the unsigned difference wrapping back through the
            // cast.
            if (at == 0)
                _base[k] = slot;
            offset[k] = static_cast<std::int32_t>(slot - _base[k]);
            same = same && offset[k] == offset[_valued[0]];
        }
        // The first member whose offsets differ between includes ends sharing. This must precede
        // the pushes, so that the copied lists hold exactly the earlier members.
        if (!same && _columns.size() < _valued.size())
            Unshare();
        for (std::uint8_t k : _columns)
            _offsets[k].push_back(offset[k]);
        _indexOf[entity] = static_cast<std::int32_t>(at);
        _entities.push_back(entity);
        const bool follows = at > 0 && Follows(at);
        // The prefix grows only if it already covered every earlier member; after a break, later
        // joins leave it alone.
        if (_consecutive == static_cast<int>(at) && (at == 0 || follows))
            ++_consecutive;
        // One word holds 64 marks, so member 64 (the 65th) adds the second word before its mark is
        // set.
        if (_runStarts.size() * 64 < _entities.size())
            _runStarts.push_back(0);
        SetRunStart(at, !follows);
        if (at > 0 && !follows)
            CountDisorder();
    }

    // Swap-removes the member in constant time and repairs the prefix, offsets and run marks
    // around the hole. An entity that is not a member is ignored.
    void FilterBase::Leave(std::uint32_t entity)
    {
        if (entity >= _indexOf.size() || _indexOf[entity] < 0)
            return;
        const auto at = static_cast<std::size_t>(_indexOf[entity]);
        const std::uint32_t last = _entities.back();
        // The run ends where the last member moves in (or, for the last member, where it was).
        _consecutive = std::min(_consecutive, static_cast<int>(at));
        _entities[at] = last;
        _indexOf[last] = static_cast<std::int32_t>(at);
        _entities.pop_back();
        for (std::uint8_t k : _columns)
        {
            _offsets[k][at] = _offsets[k].back();
            _offsets[k].pop_back();
        }
        // Comes after the write to _indexOf[last]: when the leaver is itself the last member, -1
        // must win.
        _indexOf[entity] = -1;
        const std::size_t gone = _entities.size();
        if (gone == 0)
            Share();
        const std::uint64_t goneBit = std::uint64_t{1} << (gone % 64);
        if (_runStarts[gone / 64] & goneBit)
        {
            _runStarts[gone / 64] &= ~goneBit;
            --_runCount;
        }
        // The moved member has a new predecessor, and so has the one after it, so both marks are
        // recomputed. With slots 0, 1, 2, 3, removing position 1 leaves 0, 3, 2: three runs.
        // Dropping the last member breaks no order and is not counted.
        if (at < gone)
        {
            MarkRunStart(at);
            if (at + 1 < gone)
                MarkRunStart(at + 1);
            CountDisorder();
        }
    }

    // Requires at > 0. Offsets in a column share one base, so comparing them compares slots. With
    // tags only there are no columns and every later member follows.
    bool FilterBase::Follows(std::size_t at) const
    {
        for (std::uint8_t k : _columns)
            if (_offsets[k][at] != _offsets[k][at - 1] + 1)
                return false;
        return true;
    }

    void FilterBase::Unshare()
    {
        for (std::uint8_t k : _valued)
        {
            // While shared, all offsets were equal, so copying the first's list gives each include
            // its correct values.
            if (k != _valued[0])
                _offsets[k] = _offsets[_valued[0]];
            _column[k] = k;
        }
        _columns = _valued;
        _shared = _valued.size() <= 1;
    }

    // Valid only when the includes' offsets agree or there are no members. The first's list is
    // kept as it is.
    void FilterBase::Share()
    {
        _columns.clear();
        _shared = true;
        if (_valued.empty())
            return;
        for (std::uint8_t k : _valued)
        {
            if (k != _valued[0])
                _offsets[k] = {};
            _column[k] = _valued[0];
        }
        _columns.push_back(_valued[0]);
    }

    void FilterBase::MarkRunStart(std::size_t at) { SetRunStart(at, at == 0 || !Follows(at)); }

    void FilterBase::SetRunStart(std::size_t at, bool starts)
    {
        std::uint64_t& word = _runStarts[at / 64];
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        // The count moves only when the bit flips, which keeps _runCount equal to the number of
        // set marks.
        if (starts != ((word & bit) != 0))
        {
            word ^= bit;
            _runCount += starts ? 1 : -1;
        }
    }

    void FilterBase::CountDisorder()
    {
        if (++_disorder >= _compactAt)
            _world->MarkCompactionDue();
    }

    void FilterBase::UpdateCompactionThreshold()
    {
        // Moving a pool costs its size: waiting for an eighth of that in changes keeps the cost
        // per change constant. The floor keeps small filters from being sorted for every few.
        constexpr std::uint32_t Floor = 64;
        std::uint32_t largest = 0;
        for (std::uint8_t k : _valued)
            largest = std::max(largest, _includePools[k]->SlotCount());
        // A largest pool of 800 slots gives 100 changes; one of 400 would give 50 and is raised to
        // 64.
        _compactAt = std::max(Floor, largest / 8);
    }

    void FilterBase::RefreshSlots()
    {
        const std::size_t count = _entities.size();
        // Gives every valued include a list of full length, which the loop below then overwrites
        // in place.
        Unshare();
        bool same = true;
        for (std::uint8_t k : _valued)
        {
            _base[k] = count > 0 ? _includePools[k]->SlotOf(_entities[0]) : 0;
            for (std::size_t i = 0; i < count; ++i)
                _offsets[k][i] = static_cast<std::int32_t>(_includePools[k]->SlotOf(_entities[i]) - _base[k]);
            same = same && _offsets[k] == _offsets[_valued[0]];
        }
        if (same)
            Share();
        _consecutive = count > 0 ? 1 : 0;
        std::fill(_runStarts.begin(), _runStarts.end(), 0);
        _runCount = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            MarkRunStart(i);
            // Extends the prefix only while i is its very end, so the first break stops it for
            // good.
            if (static_cast<int>(i) == _consecutive && Follows(i))
                ++_consecutive;
        }
    }

    std::size_t FilterBase::RunEnd(std::size_t from) const
    {
        const std::size_t count = _entities.size();
        if (from + 1 >= count)
            return count;
        // Marks sit only below Count(): each leaver clears the mark of the position it frees.
        std::size_t word = (from + 1) / 64;
        // Masks off marks up to and including from: for from = 70, word 1 loses bits 0 to 6, and a
        // mark at bit 9 gives an end of 73.
        std::uint64_t bits = _runStarts[word] & (~std::uint64_t{0} << ((from + 1) % 64));
        while (bits == 0)
        {
            if (++word * 64 >= count)
                return count;
            bits = _runStarts[word];
        }
        return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

    void FilterBase::Lock()
    {
        ++_lockCount;
        _world->AddLock();
    }

    void FilterBase::Unlock()
    {
        // Only the outermost unlock applies the queue, in recorded order, so a member that left
        // and rejoined ends up at the back. The world's lock is still held meanwhile.
        if (--_lockCount == 0)
        {
            // Changes may be recorded while applying (none are: Join/Leave touch no components).
            for (std::size_t i = 0; i < _pending.size(); ++i)
                _pending[i].Joins ? Join(_pending[i].Entity) : Leave(_pending[i].Entity);
            _pending.clear();
        }
        _world->ReleaseLock();
    }
}
