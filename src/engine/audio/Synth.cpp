// Oscillators with an exponential glide, attack-decay envelopes, peak normalisation.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace Engine::Synth
{
    namespace
    {
        // Renders recipes into sample buffers. Each Render sizes a silent buffer, seeds one noise
        // generator from the recipe's name, lets AddTone sum every tone or note into place, and
        // normalises once at the end, so single tones may add up beyond 1 on the way. AddTone
        // multiplies an oscillator or held noise value by the envelope and the tone's volume. The
        // generator is shared by all tones of a recipe, so adding or reordering noise tones
        // changes the noise of those after them.
        constexpr double TwoPi = 6.283185307179586;

        // A small generator of its own: the game's global one must not be drawn from here.
        struct Noise
        {
            std::uint32_t State;
            explicit Noise(std::string_view seed) : State(2166136261u)
            {
                for (char c : seed)
                    State = (State ^ static_cast<unsigned char>(c)) * 16777619u;
                // The shifts and XORs in Next turn a state of 0 into 0 for ever, so one bit is
                // forced on.
                State |= 1u;
            }
            float Next()
            {
                State ^= State << 13;
                State ^= State >> 17;
                State ^= State << 5;
                // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it
                // on 0.
                return static_cast<float>(State) / 2147483648.0f - 1.0f;
            }
        };

        // One cycle over phase [0, 1); noise is made by the caller (held per cycle).
        float Oscillator(Waveform wave, double phase)
        {
            // The caller's phase keeps growing, so only its fraction selects the point in the
            // cycle: 3.25 is treated as 0.25.
            const double p = phase - std::floor(phase);
            switch (wave)
            {
            case Waveform::Sine:
                return static_cast<float>(std::sin(TwoPi * p));
            case Waveform::Square:
                return p < 0.5 ? 0.6f : -0.6f;  // as loud to the ear as the others
            case Waveform::Triangle:
                // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back the same
                // way, so the halves meet without a jump.
                return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
            case Waveform::Saw:
                return static_cast<float>(2.0 * p - 1.0) * 0.7f;
            case Waveform::Noise:
                break;
            }
            return 0.0f;
        }

        // Linear rise over the attack, then an exponential fall that reaches silence at the end.
        float Envelope(double t, double attack, double duration)
        {
            if (t < 0.0 || t >= duration)
                return 0.0f;
            // With an attack of 0 this branch is never taken, so there is no division by zero and
            // the tone starts at its peak.
            if (t < attack)
                return static_cast<float>(t / attack);
            const double tail = std::max(duration - attack, 1e-6);
            const double x = (t - attack) / tail;
            // The exponential alone would stop at about 0.018 and click; the factor (1 - x) takes
            // it to 0. Halfway through the tail the level is about 0.068.
            return static_cast<float>(std::exp(-4.0 * x) * (1.0 - x));
        }

        // Adds a tone into `out` from sample `offset`.
        void AddTone(std::vector<float>& out, std::size_t offset, Waveform wave, double from, double to,
                     double duration, double attack, float volume, int sampleRate, Noise& noise)
        {
            const auto count = static_cast<std::size_t>(duration * sampleRate);
            double phase = 0.0;
            // Noise is a held random value per cycle of the glide frequency: pitched noise.
            float held = 0.0f;
            // No cycle has this number, so the first sample always draws a noise value.
            double lastCycle = -1.0;
            // The second condition drops whatever part of a tone would run past the end of the
            // buffer.
            for (std::size_t i = 0; i < count && offset + i < out.size(); ++i)
            {
                const double t = static_cast<double>(i) / sampleRate;
                // Equal times give equal frequency ratios: a glide from 900 to 120 Hz passes about
                // 329 Hz at half time, not 510.
                const double frequency = from * std::pow(to / from, duration > 0.0 ? t / duration : 0.0);
                float value;
                if (wave == Waveform::Noise)
                {
                    if (std::floor(phase) != lastCycle)
                    {
                        lastCycle = std::floor(phase);
                        held = noise.Next();
                    }
                    value = held;
                }
                else
                    value = Oscillator(wave, phase);
                out[offset + i] += value * Envelope(t, attack, duration) * volume;
                // Phase is counted in cycles and summed sample by sample; computing it as
                // frequency times t would make the wave jump while the frequency glides.
                phase += frequency / sampleRate;
            }
        }

        void Normalise(std::vector<float>& samples, float peakWanted)
        {
            float peak = 0.0f;
            for (float s : samples)
                peak = std::max(peak, std::abs(s));
            // Silence has no peak to scale to, and going on would divide by zero.
            if (peak <= 0.0f)
                return;
            // Works both ways: for a wanted peak of 0.7, a mix peaking at 2 is scaled by 0.35 and
            // one peaking at 0.5 by 1.4.
            const float gain = std::clamp(peakWanted, 0.0f, 1.0f) / peak;
            for (float& s : samples)
                s *= gain;
        }
    }

    // Twelve semitones double the frequency: note 81 gives 880 Hz and note 60 about 261.6 Hz.
    float NoteFrequency(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

    std::vector<float> Render(const SoundRecipe& recipe, int sampleRate)
    {
        double length = 0.0;
        // Tones may overlap or leave gaps, so the latest end counts, not the sum of durations.
        // Without tones the result is empty.
        for (const ToneRecipe& tone : recipe.Tones)
            length = std::max(length, static_cast<double>(tone.Start) + tone.Duration);
        std::vector<float> out(static_cast<std::size_t>(length * sampleRate), 0.0f);
        Noise noise(recipe.Name);
        for (const ToneRecipe& tone : recipe.Tones)
            AddTone(out, static_cast<std::size_t>(tone.Start * sampleRate), tone.Wave, tone.From, tone.To,
                    tone.Duration, tone.Attack, tone.Volume, sampleRate, noise);
        Normalise(out, recipe.Volume);
        return out;
    }

    std::vector<float> Render(const MusicRecipe& recipe, int sampleRate)
    {
        const double step = 60.0 / recipe.Bpm / 2.0;  // eighth notes
        std::size_t steps = 0;
        for (const MusicVoice& voice : recipe.Voices)
            steps = std::max(steps, voice.Notes.size() * static_cast<std::size_t>(voice.Steps));
        // Rounded down once and then used for both the buffer size and every note offset, so all
        // voices stay on one grid. At 112 bpm and 22050 Hz a step is 5906 samples.
        const auto stepSamples = static_cast<std::size_t>(step * sampleRate);
        std::vector<float> out(steps * stepSamples, 0.0f);
        Noise noise(recipe.Name);
        for (const MusicVoice& voice : recipe.Voices)
            for (std::size_t n = 0; n < voice.Notes.size(); ++n)
            {
                // A rest adds nothing but still takes up its steps, because offsets come from the
                // index n.
                if (voice.Notes[n] <= 0)
                    continue;
                const double frequency = NoteFrequency(voice.Notes[n]);
                // A little short of its steps, so that it has died before the next note.
                const double duration = step * voice.Steps * 0.92;
                AddTone(out, n * static_cast<std::size_t>(voice.Steps) * stepSamples, voice.Wave, frequency, frequency,
                        duration, 0.01, voice.Volume, sampleRate, noise);
            }
        Normalise(out, recipe.Volume);
        return out;
    }
}
