// Voice bookkeeping and the mixing loop.
#include "engine/audio/Mixer.h"

#include <algorithm>

#include "engine/audio/Synth.h"

namespace Engine
{
    // Turns named clips into mono output frames. AddClip fills the bank, Play and PlayLoop point a
    // voice or the loop at a stored vector, and Mix reads through those pointers, moves the
    // positions on and drops finished voices. The count of mixed frames, advanced by Mix alone, is
    // the clock that Play measures repeats against, so calls between two mixes fall on the same
    // instant.
    void Mixer::Load(const SoundLibrary& library)
    {
        for (const SoundRecipe& sound : library.Sounds)
            AddClip(sound.Name, Synth::Render(sound, _sampleRate));
        for (const MusicRecipe& music : library.Music)
            AddClip(music.Name, Synth::Render(music, _sampleRate));
    }

    void Mixer::AddClip(std::string name, std::vector<float> samples)
    {
        // Voices point into the bank: a replaced clip must not leave them dangling.
        auto it = _clips.find(name);
        if (it != _clips.end())
        {
            // The assignment below reuses the same vector object, so an old Position could lie
            // past the new end and make the subtraction in Mix wrap round.
            std::erase_if(_voices, [&](const Voice& v) { return v.Clip == &it->second; });
            if (_loop == &it->second)
                StopLoop();
        }
        _clips[std::move(name)] = std::move(samples);
    }

    bool Mixer::HasClip(std::string_view name) const { return _clips.find(name) != _clips.end(); }

    bool Mixer::Play(std::string_view name)
    {
        const auto it = _clips.find(name);
        if (it == _clips.end())
            return false;
        // At 22050 Hz this is 882 frames. A repeat inside them returns true but adds no voice,
        // provided the earlier voice is still in the list.
        const auto repeat = static_cast<long long>(MinRepeatSeconds * _sampleRate);
        for (const Voice& voice : _voices)
            if (voice.Clip == &it->second && _mixedFrames - voice.StartedAt < repeat)
                return true;
        // New voices go to the back and removals keep the order, so the front is the oldest.
        if (static_cast<int>(_voices.size()) >= MaxVoices)
            _voices.erase(_voices.begin());
        _voices.push_back({&it->second, 0, _mixedFrames});
        return true;
    }

    bool Mixer::PlayLoop(std::string_view name)
    {
        const auto it = _clips.find(name);
        // An empty clip counts as no loop, because Mix takes the position modulo the clip's size.
        _loop = it == _clips.end() || it->second.empty() ? nullptr : &it->second;
        _loopPosition = 0;
        return _loop != nullptr;
    }

    void Mixer::StopLoop()
    {
        _loop = nullptr;
        _loopPosition = 0;
    }

    void Mixer::Mix(float* out, int frames)
    {
        std::fill(out, out + frames, 0.0f);
        for (Voice& voice : _voices)
        {
            const std::vector<float>& clip = *voice.Clip;
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames), clip.size() - voice.Position);
            for (std::size_t i = 0; i < n; ++i)
                out[i] += clip[voice.Position + i];
            voice.Position += n;
        }
        std::erase_if(_voices, [](const Voice& v) { return v.Position >= v.Clip->size(); });
        if (_loop)
            for (int i = 0; i < frames; ++i)
            {
                out[i] += (*_loop)[_loopPosition];
                _loopPosition = (_loopPosition + 1) % _loop->size();
            }
        _mixedFrames += frames;
        for (int i = 0; i < frames; ++i)
            out[i] = _muted ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
    }
}
