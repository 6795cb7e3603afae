// The SDL audio output, through SDL's file-writing driver: what the game asks for is heard,
// the sound switch's mute is silence, and an unknown name is reported once.
#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "render/SdlAudio.h"

namespace
{
    // Reads the whole file and keeps only complete floats: 4099 bytes give 1024 samples and the
    // last 3 bytes are dropped. A file that can't be opened gives an empty vector, which the size
    // assertion in the test then reports.
    std::vector<float> ReadSamples(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    // Looks at the half-open range [from, to), cut to the length of s. A range that starts at or
    // past the end returns 0, the same answer as true silence.
    float Peak(const std::vector<float>& s, std::size_t from, std::size_t to)
    {
        float peak = 0.0f;
        for (std::size_t i = from; i < std::min(to, s.size()); ++i)
            peak = std::max(peak, std::abs(s[i]));
        return peak;
    }

    Engine::SoundLibrary Library()
    {
        Engine::SoundLibrary library;
        library.SampleRate = 22050;
        Engine::SoundRecipe beep;
        beep.Name = "beep";
        beep.Volume = 0.8f;
        Engine::ToneRecipe tone;
        tone.Duration = 0.2f;
        beep.Tones = {tone};
        library.Sounds = {beep};
        return library;
    }
}

TEST(SdlAudio, WhatIsPlayedReachesTheDeviceAndMuteIsSilence)
{
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("vardok-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Engine::ScopedLogCapture log;
    {
        // The inner block destroys the audio object before the file is read back. Both environment
        // variables are set ahead of it because SDL picks its driver when audio is initialised.
        Render::SdlAudio audio(Library());
        // ReadSamples copies raw bytes into floats, so the stream has to be native-endian 32-bit
        // float. With one channel, an index divided by 22050 is a time in seconds.
        ASSERT_EQ(audio.Obtained().format, AUDIO_F32SYS);
        ASSERT_EQ(audio.Obtained().channels, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        audio.Play("beep");
        // Asked for twice on purpose: the log must still end up with exactly one record.
        audio.Play("nothing");
        audio.Play("nothing");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio.SetMuted(true);
        audio.Play("beep");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<float> samples = ReadSamples(file);
    std::filesystem::remove(file);
    // Half a second is 11025 samples, while the sleeps in the block add up to 0.9 s.
    ASSERT_GT(samples.size(), 22050u / 2) << "the driver wrote the stream";
    const std::size_t second = 22050;
    // The beep is requested after about 0.1 s and the mute follows at about 0.5 s, so the first
    // 0.6 s (13230 samples) covers the audible part.
    EXPECT_GT(Peak(samples, 0, second * 6 / 10), 0.5f) << "the beep was heard";
    // Starts at sample 13230 + 2048 = 15278, about 0.69 s in, past the change to mute. The
    // comparison is exact: muted output is zero and not merely quiet.
    EXPECT_EQ(Peak(samples, second * 6 / 10 + 2048, samples.size()), 0.0f) << "muted";
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].Message, "Audio: no sound named \"nothing\" in the sound library");
}
