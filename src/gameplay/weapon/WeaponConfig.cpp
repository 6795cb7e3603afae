// The attack-zone lookup by level.
#include "gameplay/weapon/WeaponConfig.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Modules::Vardok::Weapon::Data
{
    // Picks the zone row whose index is the level, or a shared default when the table is empty,
    // logging that error once per config.
    const FOVConfig& WeaponConfig::GetConfigByLevel(int level) const
    {
        static const FOVConfig fallback;
        if (ConfigForEachLevel.empty())
        {
            if (!_reportedEmpty)
            {
                _reportedEmpty = true;
                Engine::Log::Error((Path().empty() ? std::string("WeaponConfig") : Path()) +
                                   ": /ConfigForEachLevel is empty; a weapon needs at least one row (using a default zone)");
            }
            return fallback;
        }
        const int last = static_cast<int>(ConfigForEachLevel.size()) - 1;
        // With three rows, level 1 gives row 1, level 7 gives row 2 and level -1 gives row 0.
        return ConfigForEachLevel[static_cast<std::size_t>(std::clamp(level, 0, last))];
    }
}
