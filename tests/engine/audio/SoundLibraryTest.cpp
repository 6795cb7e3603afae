// Reading a sound library: values out of range are named with the file and JSON path and
// clamped, an unknown wave is named, and what loads still synthesises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

TEST(SoundLibrary, OutOfRangeValuesAreNamedAndClampedAndAnUnknownWaveKeepsTheDefault)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vardok-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "configs");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the load below reads it.
    std::ofstream(folder / "configs/sounds.json") << R"({
      "type": "SoundLibrary", "sampleRate": 500,
      "sounds": [{"name": "a", "volume": 3, "tones": [{"wave": "sqaure", "from": -5, "duration": 0.1, "attack": 0.5}]}],
      "music": [{"name": "m", "bpm": 1000, "voices": [{"steps": 0, "notes": [60]}]}]})";
    // Capture starts before the load, since the messages checked at the end are logged while it
    // runs.
    Engine::ScopedLogCapture log;
    Engine::AssetDatabase assets(folder.string());
    // The audio types must be registered before a config of type SoundLibrary is asked for.
    Engine::RegisterAudioTypes(assets.Types());
    const auto library = assets.LoadConfig<Engine::SoundLibrary>("configs/sounds.json");
    // Removed ahead of the assertion, which leaves the test on failure and would otherwise leave
    // the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_NE(library, nullptr);

    EXPECT_EQ(library->SampleRate, 8000);
    const Engine::ToneRecipe& tone = library->Sounds.at(0).Tones.at(0);
    EXPECT_EQ(tone.Wave, Engine::Waveform::Sine);
    EXPECT_EQ(tone.From, 1.0f);
    // The upper limit of the attack is the tone's own length: 0.5 s is cut to the 0.1 s duration.
    EXPECT_FLOAT_EQ(tone.Attack, tone.Duration);
    EXPECT_EQ(library->Sounds[0].Volume, 1.0f);
    EXPECT_EQ(library->Music.at(0).Bpm, 400.0f);
    EXPECT_EQ(library->Music[0].Voices.at(0).Steps, 1);
    EXPECT_FALSE(Engine::Synth::Render(library->Sounds[0], library->SampleRate).empty());

    // The messages are joined into one text, so the checks depend neither on their order nor on
    // how many there are.
    std::string all;
    for (const auto& record : log.Records())
        all += record.Message + "\n";
    for (const char* expected : {"configs/sounds.json: /sampleRate", "configs/sounds.json: /sounds/0/volume",
                                 "configs/sounds.json: /sounds/0/tones/0/from", "configs/sounds.json: /music/0/bpm",
                                 "configs/sounds.json: /music/0/voices/0/steps", "unknown \"wave\" \"sqaure\""})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
}
