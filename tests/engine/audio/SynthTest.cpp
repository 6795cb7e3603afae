// Sound and music synthesis: lengths, peaks, pitch, silence where nothing plays, and the
// same samples for the same recipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

namespace
{
    constexpr int Rate = 22050;

    // The attack is fixed at 2 ms, about 44 samples at this rate, short enough to leave lengths
    // and pitch counts undisturbed.
    Engine::ToneRecipe Tone(Engine::Waveform wave, float from, float to, float start, float duration)
    {
        Engine::ToneRecipe t;
        t.Wave = wave;
        t.From = from;
        t.To = to;
        t.Start = start;
        t.Duration = duration;
        t.Attack = 0.002f;
        return t;
    }

    // Takes the largest distance from zero on either side, and gives 0 for an empty list, so
    // silence and emptiness look the same here.
    float Peak(const std::vector<float>& s)
    {
        float peak = 0.0f;
        for (float x : s)
            peak = std::max(peak, std::abs(x));
        return peak;
    }

    // Counts steps from below zero to zero or above, which is one per cycle for a plain wave. A
    // sample of exactly 0 counts as above. The range is half open, and `to` must not pass the end
    // of the samples.
    int RisingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to)
    {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            n += s[i - 1] < 0.0f && s[i] >= 0.0f ? 1 : 0;
        return n;
    }
}

TEST(Synth, SoundLastsToTheEndOfItsLastToneAndPeaksAtItsVolume)
{
    for (Engine::Waveform wave : {Engine::Waveform::Sine, Engine::Waveform::Square, Engine::Waveform::Triangle,
                                  Engine::Waveform::Saw, Engine::Waveform::Noise})
    {
        Engine::SoundRecipe recipe;
        recipe.Name = "test";
        recipe.Volume = 0.6f;
        // The tones overlap from 0.05 s to 0.1 s, and the second ends last, at 0.05 + 0.2 = 0.25
        // s. The peak checked below is therefore that of the whole mix, not of one tone.
        recipe.Tones = {Tone(wave, 300, 300, 0.0f, 0.1f), Tone(wave, 500, 200, 0.05f, 0.2f)};
        const std::vector<float> samples = Engine::Synth::Render(recipe, Rate);
        // 0.25 * 22050 is 5512.5, and the cast drops the half sample.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(0.25 * Rate)) << Engine::WaveformName(wave);
        EXPECT_NEAR(Peak(samples), 0.6f, 1e-4f) << Engine::WaveformName(wave);
        EXPECT_LT(std::abs(samples.back()), 0.01f) << "dies out: " << Engine::WaveformName(wave);
    }
}

TEST(Synth, SilentBeforeALateToneAndPitchedAsAsked)
{
    Engine::SoundRecipe recipe;
    recipe.Name = "pitch";
    recipe.Tones = {Tone(Engine::Waveform::Sine, 440, 440, 0.2f, 1.0f)};
    const std::vector<float> s = Engine::Synth::Render(recipe, Rate);
    // The first 4410 samples come before the tone and must be exactly zero, not just quiet.
    const auto start = static_cast<std::size_t>(0.2 * Rate);
    EXPECT_EQ(Peak(std::vector<float>(s.begin(), s.begin() + static_cast<long>(start))), 0.0f);
    // Cycles over the first half second of the tone: 220 at 440 Hz.
    EXPECT_NEAR(RisingZeroCrossings(s, start, start + Rate / 2), 220, 2);

    recipe.Tones = {Tone(Engine::Waveform::Sine, 200, 800, 0.0f, 1.0f)};
    const std::vector<float> glide = Engine::Synth::Render(recipe, Rate);
    // Compares the last quarter second with the first. A steady pitch would give equal counts, so
    // asking for more than double shows that the frequency really climbs from 200 Hz towards 800
    // Hz.
    EXPECT_GT(RisingZeroCrossings(glide, Rate * 3 / 4, Rate), 2 * RisingZeroCrossings(glide, 0, Rate / 4))
        << "an upward glide ends higher than it starts";
}

TEST(Synth, SameRecipeSameSamplesAndNoiseSeededByName)
{
    Engine::SoundRecipe recipe;
    recipe.Name = "crunch";
    recipe.Tones = {Tone(Engine::Waveform::Noise, 2000, 500, 0.0f, 0.2f)};
    const auto a = Engine::Synth::Render(recipe, Rate);
    EXPECT_EQ(a, Engine::Synth::Render(recipe, Rate));
    // Only the name changes, so different samples can come only from the seed taken from it.
    recipe.Name = "other";
    EXPECT_NE(a, Engine::Synth::Render(recipe, Rate));
}

TEST(Synth, MusicLoopIsItsLongestVoiceAndJoinsWithoutAClick)
{
    EXPECT_NEAR(Engine::Synth::NoteFrequency(69), 440.0f, 1e-3f);
    // Twelve notes lower is one octave, which halves the frequency: 440 Hz at 69 becomes 220 Hz at
    // 57.
    EXPECT_NEAR(Engine::Synth::NoteFrequency(57), 220.0f, 1e-3f);
    Engine::MusicRecipe music;
    music.Name = "loop";
    music.Bpm = 120.0f;  // eighth notes of 0.25 s
    music.Volume = 0.5f;
    Engine::MusicVoice bass;
    bass.Steps = 2;
    // Each note lasts two steps, and 0 is a rest that takes its time like a note. Three entries
    // make the six steps that set the loop's length, against four for the lead.
    bass.Notes = {45, 0, 48};  // 6 steps
    Engine::MusicVoice lead;
    lead.Wave = Engine::Waveform::Square;
    lead.Notes = {69, 72, 76, 0};  // 4 steps
    music.Voices = {bass, lead};
    const std::vector<float> s = Engine::Synth::Render(music, Rate);
    // The length is built from whole steps: 22050 / 4 is 5512 in integers, and six of them are
    // 33072 samples. Rounding only the total would give 33075.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(6 * (Rate / 4)));
    EXPECT_NEAR(Peak(s), 0.5f, 1e-4f);
    // Both ends must be near zero, because the last sample is followed by the first when the loop
    // repeats, and a jump between them would be heard.
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_LT(std::abs(s.front()), 0.01f);
    // The bass rests in steps 2 and 3 and the lead in step 3: silence there.
    const auto step = static_cast<std::size_t>(Rate / 4);
    // Step 3 covers samples 16536 to 22048. Step 2 cannot be used for this check, since the lead
    // still plays its third note there.
    EXPECT_LT(Peak(std::vector<float>(s.begin() + static_cast<long>(3 * step), s.begin() + static_cast<long>(4 * step))), 0.01f);
}
