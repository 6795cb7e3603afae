// Reading sound recipes; bad values are named and replaced by usable ones.
#include "engine/audio/SoundLibrary.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Engine
{
    namespace
    {
        void WaveField(FieldVisitor& v, const char* owner, Waveform& wave)
        {
            std::string name = WaveformName(wave);
            v.Field("wave", name);
            if (v.Reading() && !ParseWaveform(name, wave))
                Log::Error(std::string("SoundLibrary: ") + owner + ": unknown \"wave\" \"" + name +
                           "\" (expected sine, square, triangle, saw or noise); keeping " + WaveformName(wave));
        }
    }

    const char* WaveformName(Waveform wave)
    {
        switch (wave)
        {
        case Waveform::Sine:
            return "sine";
        case Waveform::Square:
            return "square";
        case Waveform::Triangle:
            return "triangle";
        case Waveform::Saw:
            return "saw";
        case Waveform::Noise:
            return "noise";
        }
        return "sine";
    }

    bool ParseWaveform(const std::string& name, Waveform& out)
    {
        for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise})
            if (name == WaveformName(wave))
            {
                out = wave;
                return true;
            }
        return false;
    }

    void ToneRecipe::Fields(FieldVisitor& v)
    {
        WaveField(v, "tone", Wave);
        v.Field("from", From);
        v.Field("to", To);
        v.Field("start", Start);
        v.Field("duration", Duration);
        v.Field("attack", Attack);
        v.Field("volume", Volume);
        if (v.Reading())
        {
            From = std::max(From, 1.0f);
            To = std::max(To, 1.0f);
            Start = std::max(Start, 0.0f);
            Duration = std::clamp(Duration, 0.0f, 10.0f);
            Attack = std::clamp(Attack, 0.0f, Duration);
        }
    }

    void SoundRecipe::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.Field("volume", Volume);
        v.Field("tones", Tones);
    }

    void MusicVoice::Fields(FieldVisitor& v)
    {
        WaveField(v, "music voice", Wave);
        v.Field("steps", Steps);
        v.Field("volume", Volume);
        v.Field("notes", Notes);
        if (v.Reading() && Steps < 1)
        {
            Log::Error("SoundLibrary: music voice: \"steps\" must be at least 1; taking 1");
            Steps = 1;
        }
    }

    void MusicRecipe::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.Field("bpm", Bpm);
        v.Field("volume", Volume);
        v.Field("voices", Voices);
        if (v.Reading() && !(Bpm >= 20.0f && Bpm <= 400.0f))
        {
            Log::Error("SoundLibrary: music \"" + Name + "\": \"bpm\" must be within 20..400; taking 110");
            Bpm = 110.0f;
        }
    }

    void SoundLibrary::Fields(FieldVisitor& v)
    {
        v.Field("sampleRate", SampleRate);
        v.Field("sounds", Sounds);
        v.Field("music", Music);
        if (v.Reading() && (SampleRate < 8000 || SampleRate > 96000))
        {
            Log::Error("SoundLibrary: \"sampleRate\" must be within 8000..96000; taking 22050");
            SampleRate = 22050;
        }
    }

    void RegisterAudioTypes(TypeRegistry& types) { types.RegisterConfig<SoundLibrary>("SoundLibrary"); }
}
