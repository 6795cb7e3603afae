// Audio dispatch to listeners and the current service; the headless recorder.
#include "engine/core/Audio.h"

#include "engine/core/Clock.h"

namespace Engine
{
    namespace
    {
        struct AudioState
        {
            // Filled from the start, so Current() has a service to return before any SetCurrent
            // call.
            std::shared_ptr<IAudio> Service = std::make_shared<HeadlessAudio>();
            Listeners<AudioCue, std::string_view> Subscribers;
        };

        AudioState& State()
        {
            static AudioState& state = *new AudioState; // never destroyed: usable at exit
            return state;
        }
    }

    void IAudio::Play(std::string_view sound)
    {
        // Muted() is not consulted, so listeners hear of sounds asked for while muted too.
        State().Subscribers.Notify(AudioCue::Sound, sound);
        StartSound(sound);
    }

    void IAudio::PlayMusic(std::string_view music)
    {
        State().Subscribers.Notify(AudioCue::Music, music);
        // Stored before StartMusic runs, so a backend that reads Music() there already sees the
        // new name.
        _music = std::string(music);
        StartMusic(music);
    }

    void IAudio::StopMusic()
    {
        // Listeners are not notified of a stop; they receive only the sound and music requests.
        _music.clear();
        StopMusicNow();
    }

    void IAudio::SetMuted(bool muted)
    {
        _muted = muted;
        // Passed on even when the flag is unchanged, so a backend's ApplyMute has to accept
        // repeated calls with the same value.
        ApplyMute(muted);
    }

    IAudio& IAudio::Current() { return *State().Service; }

    void IAudio::SetCurrent(std::shared_ptr<IAudio> audio)
    {
        // The mute flag and music name belong to the service object, so neither is carried over to
        // the new one.
        State().Service = audio ? std::move(audio) : std::make_shared<HeadlessAudio>();
    }

    int IAudio::AddListener(Listener listener) { return State().Subscribers.Add(std::move(listener)); }
    void IAudio::RemoveListener(int id) { State().Subscribers.Remove(id); }

    void HeadlessAudio::StartSound(std::string_view sound)
    {
        // The name is copied because the view may not outlive the call. The time is scaled game
        // time, which moves in BeginFrame, so cues within one frame share it.
        _calls.push_back({AudioCue::Sound, std::string(sound), Clock::Current().TimeAsDouble()});
    }

    void HeadlessAudio::StartMusic(std::string_view music)
    {
        _calls.push_back({AudioCue::Music, std::string(music), Clock::Current().TimeAsDouble()});
    }
}
