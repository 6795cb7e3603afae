// Haptics dispatch to listeners and the current service; the headless recorder.
#include "engine/core/Haptics.h"

#include "engine/core/Clock.h"

namespace Engine
{
    namespace
    {
        // One state serves all haptics services: replacing Service leaves Subscribers untouched.
        struct HapticsState
        {
            std::shared_ptr<IHaptics> Service = std::make_shared<HeadlessHaptics>();
            Listeners<HapticKind> Subscribers;
        };

        HapticsState& State()
        {
            static HapticsState& state = *new HapticsState; // never destroyed: usable at exit
            return state;
        }
    }

    std::string_view HapticKindName(HapticKind kind)
    {
        switch (kind)
        {
        case HapticKind::Light:
            return "light";
        case HapticKind::Medium:
            return "medium";
        case HapticKind::Heavy:
            return "heavy";
        case HapticKind::Soft:
            return "soft";
        case HapticKind::Success:
            return "success";
        case HapticKind::Failure:
            return "failure";
        case HapticKind::Vibrate:
            return "vibrate";
        }
        // A value outside the enumerators falls through the switch and is named like plain
        // vibration.
        return "vibrate";
    }

    void IHaptics::Play(HapticKind kind)
    {
        // Notifying before Pulse means that listeners learn of the request before the device acts
        // on it, and whether or not the device can.
        State().Subscribers.Notify(kind);
        Pulse(kind);
    }

    IHaptics& IHaptics::Current() { return *State().Service; }

    void IHaptics::SetCurrent(std::shared_ptr<IHaptics> haptics)
    {
        // Callers should fetch Current() anew after a swap, since the previous service may be
        // destroyed here when nobody else shares it.
        State().Service = haptics ? std::move(haptics) : std::make_shared<HeadlessHaptics>();
    }

    // The listener is moved into the shared list and stays there until RemoveListener is given the
    // id returned here.
    int IHaptics::AddListener(Listener listener) { return State().Subscribers.Add(std::move(listener)); }
    void IHaptics::RemoveListener(int id) { State().Subscribers.Remove(id); }

    // Stamped with scaled time, so pulses requested while the time scale is 0 all carry the same
    // time.
    void HeadlessHaptics::Pulse(HapticKind kind) { _calls.push_back({kind, Clock::Current().TimeAsDouble()}); }
}
