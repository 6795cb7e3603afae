// A sorted set of ranges mapping an input onto an output: the range for an input is the
// last one whose Min lies strictly below it (the first range when none does).
// Authored field: "_entries" (MappingRangeEntry records, kept sorted by Min ascending).
#pragma once

#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "utils/upgradables/MappingRangeEntry.h"

namespace Modules::Utils::Data
{
    class MappingRange final : public Engine::ConfigAsset
    {
    public:
        // Appends, then sorts.
        void AddEntry(MappingRangeEntry entry);
        // Removes the entry at `index`, then sorts. @warning An index outside is logged and ignored.
        void DeleteEntry(int index);
        [[nodiscard]] const std::vector<MappingRangeEntry>& GetEntries() const { return _entries; }
        // @warning With no entries a default entry is given (logged).
        [[nodiscard]] MappingRangeEntry GetRange(float value) const;
        [[nodiscard]] float GetRangedValue(float value) const { return GetRange(value).GetRangedValue(value); }
        // Orders the entries by Min ascending; equal Mins keep their order.
        void Sort();

        void Fields(Engine::FieldVisitor& v) { v.Field("_entries", _entries); }

    private:
        std::vector<MappingRangeEntry> _entries;
    };
}
