// The device side of sound: SDL's audio output fed by the engine's software mixer, with the
// game's sounds synthesised from the sound library when it opens.
#pragma once

#include <SDL_audio.h>

#include <set>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Audio.h"

namespace Render
{
    class SdlAudio final : public Engine::IAudio
    {
    public:
        // @warning Throws std::runtime_error (with SDL's reason) when no output device opens.
        explicit SdlAudio(const Engine::SoundLibrary& library);
        ~SdlAudio() override;
        SdlAudio(const SdlAudio&) = delete;
        SdlAudio& operator=(const SdlAudio&) = delete;

        // The device actually opened (sample rate, buffer size).
        [[nodiscard]] const SDL_AudioSpec& Obtained() const { return _obtained; }

    protected:
        void StartSound(std::string_view sound) override;
        void StartMusic(std::string_view music) override;
        void StopMusicNow() override;
        void ApplyMute(bool muted) override;

    private:
        static void Fill(void* self, Uint8* stream, int length);
        // Names a clip the library lacks, once per name.
        void ReportUnknown(std::string_view name);

        Engine::Mixer _mixer;
        SDL_AudioDeviceID _device = 0;
        SDL_AudioSpec _obtained{};
        std::set<std::string, std::less<>> _unknown;
    };
}
