// Reading and writing the level number through the preference store.
#include "levels/progress/ProgressionInfo.h"

#include "engine/core/PreferenceStore.h"

namespace Modules::PlayerLevel
{
    void ProgressionInfo::Save()
    {
        Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        store.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
        store.Save();
    }

    void ProgressionInfo::Load() { CurrentLevel = Engine::PreferenceStore::Current().GetInt(CURRENT_LEVEL_SAVE_KEY, 0); }
}
