// Opening the output device and mixing on SDL's audio thread under the device lock.
#include "render/SdlAudio.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace Render
{
    // Opens a mono float output device and lets SDL's audio thread pull samples from the mixer
    // through Fill. The mixer is loaded before the device opens, so the callback never meets a
    // half-filled one. From then on both threads share the mixer, and the control methods touch it
    // only while holding the device lock. A device opens paused, so playback starts with the last
    // call of the constructor.
    SdlAudio::SdlAudio(const Engine::SoundLibrary& library) : _mixer(library.SampleRate)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw std::runtime_error(std::string("SDL audio does not start: ") + SDL_GetError());
        _mixer.Load(library);
        SDL_AudioSpec wanted{};
        wanted.freq = library.SampleRate;
        // Native-endian floats, which is what Fill casts the stream to.
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = 512;  // about 23 ms at 22050 Hz: short enough to feel immediate
        wanted.callback = &SdlAudio::Fill;
        wanted.userdata = this;
        // The final 0 allows no changes to the format: SDL converts for the hardware, and the
        // callback still gets mono floats at the library's rate.
        _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &_obtained, 0);
        if (_device == 0)
        {
            // Copied before the subsystem shuts down, which could replace SDL's error text. The
            // shutdown is done here because a constructor that throws never runs its destructor.
            const std::string reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw std::runtime_error("no audio output device: " + reason);
        }
        SDL_PauseAudioDevice(_device, 0);
    }

    SdlAudio::~SdlAudio()
    {
        // Closing the device ends the callbacks while the mixer still exists; members are
        // destroyed only after this body.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SdlAudio::Fill(void* self, Uint8* stream, int length)
    {
        // Called with the device lock held.
        auto& audio = *static_cast<SdlAudio*>(self);
        // The length is in bytes: 2048 bytes are 512 mono samples.
        audio._mixer.Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
    }

    void SdlAudio::ReportUnknown(std::string_view name)
    {
        // insert reports true only for a new name, so a sound requested every frame is logged
        // once.
        if (_unknown.insert(std::string(name)).second)
            Engine::Log::Warning("Audio: no sound named \"" + std::string(name) + "\" in the sound library");
    }

    void SdlAudio::StartSound(std::string_view sound)
    {
        // Keeps the callback out while the mixer changes. The result is carried out of the lock so
        // that logging can't hold up the audio thread.
        SDL_LockAudioDevice(_device);
        const bool known = _mixer.Play(sound);
        SDL_UnlockAudioDevice(_device);
        if (!known)
            ReportUnknown(sound);
    }

    void SdlAudio::StartMusic(std::string_view music)
    {
        SDL_LockAudioDevice(_device);
        const bool known = _mixer.PlayLoop(music);
        SDL_UnlockAudioDevice(_device);
        if (!known)
            ReportUnknown(music);
    }

    void SdlAudio::StopMusicNow()
    {
        SDL_LockAudioDevice(_device);
        _mixer.StopLoop();
        SDL_UnlockAudioDevice(_device);
    }

    void SdlAudio::ApplyMute(bool muted)
    {
        SDL_LockAudioDevice(_device);
        _mixer.SetMuted(muted);
        SDL_UnlockAudioDevice(_device);
    }
}
