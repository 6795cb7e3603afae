// Sound costs: synthesising the shipped library (paid once at start-up of a windowed run)
// and mixing one device buffer with every voice busy over the music loop (paid on the audio
// thread, about 43 times a second at 22,050 Hz).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/runtime/EngineTypes.h"

namespace
{
    // Both benchmarks load the library through one helper before their timed loop, so reading the
    // file stays out of the figures. The first builds and loads a new mixer on each iteration. The
    // second keeps one mixer for the whole run, so voices still sounding carry over from one
    // buffer to the next. A library that comes back null ends either benchmark with an error
    // instead of a time.
    std::shared_ptr<Engine::SoundLibrary> ShippedLibrary(Engine::AssetDatabase& assets)
    {
        Engine::RegisterEngineTypes(assets.Types());
        return assets.LoadConfig<Engine::SoundLibrary>("configs/audio/sounds.json");
    }

    void SynthesiseShippedLibrary(benchmark::State& state)
    {
        Engine::AssetDatabase assets;
        const auto library = ShippedLibrary(assets);
        if (!library)
        {
            state.SkipWithError("configs/audio/sounds.json does not load");
            return;
        }
        for (auto _ : state)
        {
            // Made inside the loop so that no iteration finds sounds already loaded; its
            // destruction at the end of the pass is timed too.
            Engine::Mixer mixer(library->SampleRate);
            mixer.Load(*library);
            benchmark::DoNotOptimize(mixer);
        }
        state.counters["sounds"] = static_cast<double>(library->Sounds.size() + library->Music.size());
    }
    BENCHMARK(SynthesiseShippedLibrary)->Unit(benchmark::kMillisecond);

    void MixOneBufferEveryVoiceBusy(benchmark::State& state)
    {
        Engine::AssetDatabase assets;
        const auto library = ShippedLibrary(assets);
        if (!library)
        {
            state.SkipWithError("configs/audio/sounds.json does not load");
            return;
        }
        Engine::Mixer mixer(library->SampleRate);
        mixer.Load(*library);
        mixer.PlayLoop("music_loop");
        std::vector<float> buffer(512);
        for (auto _ : state)
        {
            // One pass starts each recipe at most once, and the count is read again before every
            // Play, so starting stops when the voices run out.
            for (const Engine::SoundRecipe& sound : library->Sounds)
                if (mixer.ActiveVoices() < Engine::Mixer::MaxVoices)
                    mixer.Play(sound.Name);
            mixer.Mix(buffer.data(), static_cast<int>(buffer.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
        state.counters["voices"] = mixer.ActiveVoices();
    }
    BENCHMARK(MixOneBufferEveryVoiceBusy)->Unit(benchmark::kMicrosecond);
}
