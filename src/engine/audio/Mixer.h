// A software mixer: a bank of named clips, up to MaxVoices one-shot voices and one looping
// music track, mixed into mono float frames. Not thread-safe: a device backend that mixes on
// its own thread locks around every call.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundLibrary.h"

namespace Engine
{
    class Mixer
    {
    public:
        static constexpr int MaxVoices = 12;

        explicit Mixer(int sampleRate = 22050) : _sampleRate(sampleRate) {}

        // Synthesises every sound and music recipe of the library into the bank.
        void Load(const SoundLibrary& library);
        void AddClip(std::string name, std::vector<float> samples);
        [[nodiscard]] bool HasClip(std::string_view name) const;
        [[nodiscard]] int SampleRate() const { return _sampleRate; }

        // Starts a voice; false for an unknown clip. With every voice busy the oldest one
        // gives way. The same clip asked for again within MinRepeatSeconds restarts no new
        // voice (a crowd crushed in one frame is one crunch, not a wall of noise).
        bool Play(std::string_view name);
        // Replaces the music; false (and silence) for an unknown clip.
        bool PlayLoop(std::string_view name);
        void StopLoop();
        void SetMuted(bool muted) { _muted = muted; }
        [[nodiscard]] bool Muted() const { return _muted; }

        // Writes `frames` mono samples, clamped to [-1, 1]; time advances even while muted.
        void Mix(float* out, int frames);
        [[nodiscard]] int ActiveVoices() const { return static_cast<int>(_voices.size()); }
        [[nodiscard]] bool LoopPlaying() const { return _loop != nullptr; }

        static constexpr double MinRepeatSeconds = 0.04;

    private:
        struct Voice
        {
            const std::vector<float>* Clip;
            std::size_t Position;
            long long StartedAt;  // in mixed frames
        };

        int _sampleRate;
        std::map<std::string, std::vector<float>, std::less<>> _clips;
        std::vector<Voice> _voices;
        const std::vector<float>* _loop = nullptr;
        std::size_t _loopPosition = 0;
        long long _mixedFrames = 0;
        bool _muted = false;
    };
}
