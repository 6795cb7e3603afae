// Filter membership with the deferred-change rule for walks in progress.
#include "ecs/Filter.h"

#include "ecs/World.h"

namespace Ecs
{
    FilterBase::FilterBase(World& world, std::vector<TypeId> include, std::vector<TypeId> exclude)
        : _world(&world), _include(std::move(include)), _exclude(std::move(exclude))
    {
    }

    Entity FilterBase::GetEntity(int i) const
    {
        const std::uint32_t index = _entities[static_cast<std::size_t>(i)];
        return Entity{index, _world->GenerationOf(index), _world->Id()};
    }

    void FilterBase::ResolvePools()
    {
        for (TypeId id : _include)
            _includePools.push_back(&_world->EnsurePool(id));
        for (TypeId id : _exclude)
            _excludePools.push_back(&_world->EnsurePool(id));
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
        if (entity >= _indexOf.size())
            _indexOf.resize(std::max<std::size_t>(entity + 1, _indexOf.size() * 2), -1);
        if (_indexOf[entity] >= 0)
            return;
        _contiguous = _entities.empty() || (_contiguous && entity == _entities.back() + 1);
        _indexOf[entity] = static_cast<std::int32_t>(_entities.size());
        _entities.push_back(entity);
    }

    void FilterBase::Leave(std::uint32_t entity)
    {
        if (entity >= _indexOf.size() || _indexOf[entity] < 0)
            return;
        const auto at = static_cast<std::size_t>(_indexOf[entity]);
        const std::uint32_t last = _entities.back();
        if (at + 1 != _entities.size())
            _contiguous = false;
        _entities[at] = last;
        _indexOf[last] = static_cast<std::int32_t>(at);
        _entities.pop_back();
        _indexOf[entity] = -1;
    }

    void FilterBase::Lock()
    {
        ++_lockCount;
        _world->AddLock();
    }

    void FilterBase::Unlock()
    {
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
