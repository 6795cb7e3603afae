// The player's sound switch, persisted under "sound_enabled" (1 on, anything else off). It
// mutes the audio device too, so music falls silent while the switch is off.
#pragma once

namespace Modules::SoundService
{
    class SoundSettings
    {
    public:
        static constexpr const char* Key = "sound_enabled";

        // Loads the stored flag (on when absent).
        SoundSettings();

        void Load();
        // Writes the flag and flushes the store at once.
        void Save();
        void SetSound(bool enabled);
        [[nodiscard]] bool Enabled() const { return _soundEnabled; }

        // Process-wide flag read by every sound caller; always set together with the instance's.
        static inline bool SoundEnabled = true;

    private:
        void Apply(bool enabled);

        bool _soundEnabled = true;
    };
}
