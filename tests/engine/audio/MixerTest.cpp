// The software mixer: voices sum and clamp, end, fold quick repeats, give way when all are
// busy; the music loop wraps; mute silences without stopping time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace
{
    // Returns a fresh buffer for each call, so one test can advance the mixer in several stretches
    // and compare each stretch alone.
    std::vector<float> Mix(Engine::Mixer& mixer, int frames)
    {
        // Filled with 9, a value no expected result holds, so the exact comparisons also prove
        // that the mixer overwrites each frame, silent ones included, instead of adding to what
        // was there.
        std::vector<float> out(static_cast<std::size_t>(frames), 9.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }
}

TEST(Mixer, VoicesSumClampAndEnd)
{
    Engine::Mixer mixer(1000);
    mixer.AddClip("a", {0.5f, 0.5f, 0.5f});
    mixer.AddClip("b", {0.25f, 0.75f});
    EXPECT_FALSE(mixer.Play("missing"));
    EXPECT_TRUE(mixer.Play("a"));
    EXPECT_TRUE(mixer.Play("b"));
    EXPECT_EQ(mixer.ActiveVoices(), 2);
    // Frame by frame: 0.5 + 0.25, then 0.5 + 0.75 clamped, then only the last sample of "a"
    // because "b" has ended, then silence past both clips.
    EXPECT_EQ(Mix(mixer, 4), (std::vector<float>{0.75f, 1.0f, 0.5f, 0.0f}));  // 1.25 clamped to 1
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

TEST(Mixer, TheSameClipWithinTheRepeatWindowIsOneVoice)
{
    Engine::Mixer mixer(1000);  // the window is 40 frames
    mixer.AddClip("crunch", std::vector<float>(100, 0.1f));
    mixer.Play("crunch");
    mixer.Play("crunch");
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    (void)Mix(mixer, 40);
    // The 40 mixed frames use up the window, but 60 of the clip's 100 frames remain, so the new
    // voice plays beside the first.
    mixer.Play("crunch");
    EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST(Mixer, WithEveryVoiceBusyTheOldestGivesWay)
{
    Engine::Mixer mixer(1000);
    // The inclusive bound starts one voice more than fits. Each clip has its own name, which keeps
    // the repeat window from folding them, and only clip 0 is loud, so its loss can be heard.
    for (int i = 0; i <= Engine::Mixer::MaxVoices; ++i)
    {
        mixer.AddClip("c" + std::to_string(i), std::vector<float>(10, i == 0 ? 0.5f : 0.0f));
        mixer.Play("c" + std::to_string(i));
    }
    EXPECT_EQ(mixer.ActiveVoices(), Engine::Mixer::MaxVoices);
    EXPECT_EQ(Mix(mixer, 1).front(), 0.0f) << "the first (loud) voice was dropped";
}

TEST(Mixer, MusicLoopsUnderTheVoicesAndMuteSilencesWithoutStoppingTime)
{
    Engine::Mixer mixer(1000);
    mixer.AddClip("loop", {0.1f, 0.2f, 0.3f});
    mixer.AddClip("hit", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(mixer.PlayLoop("missing"));
    EXPECT_FALSE(mixer.LoopPlaying());
    ASSERT_TRUE(mixer.PlayLoop("loop"));
    mixer.Play("hit");
    const std::vector<float> out = Mix(mixer, 7);
    // The loop gives 0.1, 0.2, 0.3 and starts over, while the hit adds 0.5 to the first four
    // frames only. Seven frames leave the loop at its second sample.
    const std::vector<float> expected{0.6f, 0.7f, 0.8f, 0.6f, 0.2f, 0.3f, 0.1f};
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;

    // The first hit has ended, so this one starts a new voice although fewer than 40 frames have
    // passed.
    mixer.Play("hit");
    mixer.SetMuted(true);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
    mixer.SetMuted(false);
    // The two muted frames used up loop samples 0.2 and 0.3 and half of the hit. What follows is
    // 0.6, 0.7, 0.3.
    const std::vector<float> after = Mix(mixer, 3);
    EXPECT_NEAR(after[0], 0.5f + 0.1f, 1e-6f) << "hit and loop went on while muted";
    EXPECT_NEAR(after[2], 0.3f, 1e-6f) << "the hit ended on time";
    mixer.StopLoop();
    EXPECT_EQ(Mix(mixer, 1).front(), 0.0f);
}

TEST(Mixer, ReplacingAPlayingClipDropsItsVoices)
{
    Engine::Mixer mixer(1000);
    mixer.AddClip("a", std::vector<float>(50, 0.2f));
    mixer.Play("a");
    ASSERT_TRUE(mixer.PlayLoop("a"));
    // The new clip is a single frame, so a voice or loop kept from the old 50 frames could stand
    // past its end. Both are dropped, and the name can be played again at once.
    mixer.AddClip("a", {0.4f});
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FALSE(mixer.LoopPlaying());
    EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(mixer.Play("a"));
    EXPECT_NEAR(Mix(mixer, 1).front(), 0.4f, 1e-6f);
}

TEST(Mixer, LoadSynthesisesEveryRecipe)
{
    Engine::SoundLibrary library;
    library.SampleRate = 8000;
    Engine::SoundRecipe beep;
    beep.Name = "beep";
    beep.Tones.resize(1);
    Engine::MusicRecipe music;
    music.Name = "tune";
    music.Voices.resize(1);
    music.Voices[0].Notes = {60, 64};
    library.Sounds = {beep};
    library.Music = {music};
    Engine::Mixer mixer(library.SampleRate);
    // Sounds and music land in the same set of clips, each under its recipe's name. The mixer is
    // built with the library's own sample rate.
    mixer.Load(library);
    EXPECT_TRUE(mixer.HasClip("beep"));
    EXPECT_TRUE(mixer.HasClip("tune"));
    EXPECT_FALSE(mixer.HasClip("other"));
}
