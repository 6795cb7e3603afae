// The player's haptics switch, persisted under "vibro_enabled" (1 on, anything else off).
#pragma once

namespace Modules::VibroService
{
    class VibroSettings
    {
    public:
        static constexpr const char* Key = "vibro_enabled";

        // Loads the stored flag (on when absent).
        VibroSettings();

        void Load();
        // Writes the flag and flushes the store at once.
        void Save();
        void SetVibro(bool enabled);
        [[nodiscard]] bool Enabled() const { return _vibroEnbaled; }

        // Process-wide flag read by every haptic caller; always set together with the instance's.
        static inline bool VibroEnabled = true;

    private:
        bool _vibroEnbaled = true;
    };
}
