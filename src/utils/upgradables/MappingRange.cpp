// Range lookup and upkeep of the sorted entries.
#include "utils/upgradables/MappingRange.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Modules::Utils::Data
{
    namespace
    {
        // Keeps ranges ordered by Min and picks one for an input by a linear scan. Adding and
        // deleting both re-sort, since the scan relies on ascending order. A bad index or an empty
        // set is logged under the asset's path and does not stop the caller.
        std::string Where(const Engine::Asset& asset)
        {
            return "MappingRange " + (asset.Path().empty() ? std::string("(made in code)") : asset.Path());
        }
    }

    void MappingRange::AddEntry(MappingRangeEntry entry)
    {
        _entries.push_back(std::move(entry));
        Sort();
    }

    void MappingRange::DeleteEntry(int index)
    {
        if (index < 0 || index >= static_cast<int>(_entries.size()))
        {
            Engine::Log::Warning(Where(*this) + ": _entries has no index " + std::to_string(index) + " to delete");
            return;
        }
        _entries.erase(_entries.begin() + index);
        Sort();
    }

    MappingRangeEntry MappingRange::GetRange(float value) const
    {
        if (_entries.empty())
        {
            Engine::Log::Error(Where(*this) + ": _entries is empty; a default range is used");
            return {};
        }
        const MappingRangeEntry* range = &_entries.front();
        // Later matches replace earlier ones. With Mins 0, 10 and 20, input 15 takes the second
        // range, but 10 stays in the first because the comparison is strict.
        for (const MappingRangeEntry& entry : _entries)
            if (entry.Min < value)
                range = &entry;
        return *range;
    }

    void MappingRange::Sort()
    {
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const MappingRangeEntry& a, const MappingRangeEntry& b) { return a.Min < b.Min; });
    }
}
