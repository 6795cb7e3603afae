// Sound: the service interface, its headless recorder and the current service.
#pragma once

#include "engine/core/Listeners.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    enum class AudioCue
    {
        Sound,  // a one-shot effect
        Music   // a looping track (replaces the one playing)
    };

    // Callers play through Play() and PlayMusic(); every call reaches the listeners (the trace)
    // whatever the device does. Gating by the player's sound switch is the caller's job; the
    // mute flag silences the device (music keeps its place and is heard again on unmute).
    class IAudio
    {
    public:
        using Listener = Listeners<AudioCue, std::string_view>::Callback;

        virtual ~IAudio() = default;

        void Play(std::string_view sound);
        void PlayMusic(std::string_view music);
        void StopMusic();
        void SetMuted(bool muted);
        [[nodiscard]] bool Muted() const { return _muted; }
        // The music asked for last ("" after StopMusic or before any).
        [[nodiscard]] const std::string& Music() const { return _music; }

        [[nodiscard]] static IAudio& Current();
        // @warning A null service puts back a fresh headless one.
        static void SetCurrent(std::shared_ptr<IAudio> audio);
        static int AddListener(Listener listener);
        static void RemoveListener(int id);

    protected:
        // The device side. An unknown name is the backend's to report (once).
        virtual void StartSound(std::string_view sound) = 0;
        virtual void StartMusic(std::string_view music) = 0;
        virtual void StopMusicNow() = 0;
        virtual void ApplyMute(bool muted) = 0;

    private:
        bool _muted = false;
        std::string _music;
    };

    // Records every cue with the game time it was asked at; makes no sound.
    class HeadlessAudio final : public IAudio
    {
    public:
        struct Call
        {
            AudioCue Cue;
            std::string Name;
            double Time;
        };

        [[nodiscard]] const std::vector<Call>& Calls() const { return _calls; }
        void Clear() { _calls.clear(); }

    protected:
        void StartSound(std::string_view sound) override;
        void StartMusic(std::string_view music) override;
        void StopMusicNow() override {}
        void ApplyMute(bool) override {}

    private:
        std::vector<Call> _calls;
    };
}
