// The game's sounds as recipes, synthesised at start-up: no recorded samples are shipped.
// A config asset ("type": "SoundLibrary"):
//   "sampleRate": 22050,
//   "sounds": [{"name": "strike", "volume": 0.7, "tones": [{"wave": "noise", "from": 900,
//               "to": 120, "start": 0, "duration": 0.16, "attack": 0.004, "volume": 1}]}],
//   "music":  [{"name": "music_loop", "bpm": 112, "volume": 0.3, "voices": [{"wave": "triangle",
//               "steps": 1, "volume": 1, "notes": [60, 0, 64, 67]}]}]
// A tone glides exponentially from "from" to "to" Hz and decays from its peak to silence over
// its duration after an "attack" rise. Music steps are eighth notes; a voice's note (a MIDI
// number, 0 = rest) lasts "steps" of them; the loop is as long as its longest voice.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"

namespace Engine
{
    class FieldVisitor;
    class TypeRegistry;

    enum class Waveform
    {
        Sine,
        Square,
        Triangle,
        Saw,
        Noise
    };

    // "sine", "square", "triangle", "saw", "noise"; and back (false when unknown).
    [[nodiscard]] const char* WaveformName(Waveform wave);
    [[nodiscard]] bool ParseWaveform(const std::string& name, Waveform& out);

    struct ToneRecipe
    {
        Waveform Wave = Waveform::Sine;
        float From = 440.0f;  // Hz at the start
        float To = 440.0f;    // Hz at the end
        float Start = 0.0f;   // seconds into the sound
        float Duration = 0.1f;
        float Attack = 0.005f;
        float Volume = 1.0f;
        void Fields(FieldVisitor& v);
    };

    struct SoundRecipe
    {
        std::string Name;
        float Volume = 1.0f;  // the peak of the mixed tones
        std::vector<ToneRecipe> Tones;
        void Fields(FieldVisitor& v);
    };

    struct MusicVoice
    {
        Waveform Wave = Waveform::Triangle;
        int Steps = 1;
        float Volume = 1.0f;
        std::vector<int> Notes;
        void Fields(FieldVisitor& v);
    };

    struct MusicRecipe
    {
        std::string Name;
        float Bpm = 110.0f;
        float Volume = 0.3f;
        std::vector<MusicVoice> Voices;
        void Fields(FieldVisitor& v);
    };

    class SoundLibrary : public ConfigAsset
    {
    public:
        int SampleRate = 22050;
        std::vector<SoundRecipe> Sounds;
        std::vector<MusicRecipe> Music;
        void Fields(FieldVisitor& v);
    };

    // Registers "SoundLibrary" with the asset types.
    void RegisterAudioTypes(TypeRegistry& types);
}
