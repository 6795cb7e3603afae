// Turns sound and music recipes into mono float samples in [-1, 1].
#pragma once

#include <vector>

#include "engine/audio/SoundLibrary.h"

namespace Engine::Synth
{
    // Every tone mixed, then scaled so that the peak is the recipe's volume (clamped to 1).
    // The length reaches the end of the last tone. Noise is seeded by the recipe's name, so a
    // recipe always gives the same samples.
    [[nodiscard]] std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);
    // One pass of the loop; its end joins its start without a click (every note dies inside
    // its own steps).
    [[nodiscard]] std::vector<float> Render(const MusicRecipe& recipe, int sampleRate);
    // A MIDI note number's frequency (69 = 440 Hz).
    [[nodiscard]] float NoteFrequency(int note);
}
