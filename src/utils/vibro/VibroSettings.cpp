// Loading and saving the haptics switch through the preference store.
#include "utils/vibro/VibroSettings.h"

#include "engine/core/PreferenceStore.h"

namespace Modules::VibroService
{
    // Mirrors one stored integer in an instance flag and a process-wide flag. Loading sets both
    // from the store, and switching sets both and writes back.
    VibroSettings::VibroSettings() { Load(); }

    void VibroSettings::Load()
    {
        const int stored = Engine::PreferenceStore::Current().GetInt(Key, 1);
        _vibroEnbaled = VibroEnabled = stored == 1;
    }

    void VibroSettings::Save()
    {
        Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        store.SetInt(Key, _vibroEnbaled ? 1 : 0);
        store.Save();
    }

    void VibroSettings::SetVibro(bool enabled)
    {
        // Assigned before Save, which reads the member.
        _vibroEnbaled = VibroEnabled = enabled;
        Save();
    }
}
