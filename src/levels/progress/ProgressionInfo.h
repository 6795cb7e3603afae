// The player's level number (counted from 0), persisted under "ls_current_level".
#pragma once

namespace Modules::PlayerLevel
{
    struct ProgressionInfo
    {
        static constexpr const char* CURRENT_LEVEL_SAVE_KEY = "ls_current_level";
        static inline int CurrentLevel = 0;

        // Stores CurrentLevel and flushes the store at once.
        static void Save();
        // CurrentLevel = the stored number, 0 when absent.
        static void Load();
    };
}
