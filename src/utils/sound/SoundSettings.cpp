// Loading and saving the sound switch through the preference store.
#include "utils/sound/SoundSettings.h"

#include "engine/core/Audio.h"
#include "engine/core/PreferenceStore.h"

namespace Modules::SoundService
{
    // Keeps an instance flag, a process-wide flag and the device's mute state in step with one
    // stored integer. Loading and switching share Apply, but only switching writes back.
    SoundSettings::SoundSettings() { Load(); }

    void SoundSettings::Apply(bool enabled)
    {
        _soundEnabled = SoundEnabled = enabled;
        Engine::IAudio::Current().SetMuted(!enabled);
    }

    void SoundSettings::Load() { Apply(Engine::PreferenceStore::Current().GetInt(Key, 1) == 1); }

    void SoundSettings::Save()
    {
        Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        store.SetInt(Key, _soundEnabled ? 1 : 0);
        store.Save();
    }

    void SoundSettings::SetSound(bool enabled)
    {
        // Comes before Save, which writes the member and takes no argument.
        Apply(enabled);
        Save();
    }
}
