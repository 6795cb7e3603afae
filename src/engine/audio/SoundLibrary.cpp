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
        // Passes sound recipes through a FieldVisitor, with the same Fields methods serving both
        // reading and writing. A waveform travels as text: the current name is offered to the
        // visitor and, when reading, whatever comes back is parsed, leaving the old wave in place
        // if the name is unknown. Several of the limits given here are ones the synthesiser's
        // arithmetic depends on.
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
        // Reached only by a value outside the enum, such as one made by a cast.
        return "sine";
    }

    bool ParseWaveform(const std::string& name, Waveform& out)
    {
        // Comparing with WaveformName keeps both directions on one set of names. The match is
        // exact, so "Sine" fails, and `out` is untouched on failure, which WaveField needs to keep
        // the old wave.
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
        // The synthesiser divides To by From and raises the ratio to a power, so neither may reach
        // 0.
        v.BoundedField("from", From, 1.0, 20000.0);
        v.BoundedField("to", To, 1.0, 20000.0);
        v.BoundedField("start", Start, 0.0, 60.0);
        v.BoundedField("duration", Duration, 0.0, 10.0);
        v.BoundedField("attack", Attack, 0.0, 10.0);
        v.BoundedField("volume", Volume, 0.0, 1.0);
        // Has to follow both fields: a duration of 0.1 read with an attack of 0.5 gives an attack
        // of 0.1. Writing leaves the object unchanged.
        if (v.Reading())
            Attack = std::min(Attack, Duration);
    }

    void SoundRecipe::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        v.BoundedField("volume", Volume, 0.0, 1.0);
        v.Field("tones", Tones);
    }

    void MusicVoice::Fields(FieldVisitor& v)
    {
        WaveField(v, "music voice", Wave);
        v.BoundedField("steps", Steps, 1.0, 64.0);
        v.BoundedField("volume", Volume, 0.0, 1.0);
        v.Field("notes", Notes);
    }

    void MusicRecipe::Fields(FieldVisitor& v)
    {
        v.Field("name", Name);
        // The length of a step is divided by this: 20 gives eighth notes of 1.5 s, 400 gives 0.075
        // s.
        v.BoundedField("bpm", Bpm, 20.0, 400.0);
        v.BoundedField("volume", Volume, 0.0, 1.0);
        v.Field("voices", Voices);
    }

    void SoundLibrary::Fields(FieldVisitor& v)
    {
        v.BoundedField("sampleRate", SampleRate, 8000.0, 96000.0);
        v.Field("sounds", Sounds);
        v.Field("music", Music);
    }

    void RegisterAudioTypes(TypeRegistry& types) { types.RegisterConfig<SoundLibrary>("SoundLibrary"); }
}
