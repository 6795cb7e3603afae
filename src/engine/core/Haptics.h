// Haptic feedback: the service interface, its headless recorder and the current service.
#pragma once

#include "engine/core/Listeners.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
    enum class HapticKind
    {
        Light,
        Medium,
        Heavy,
        Soft,    // soft impact
        Success,
        Failure,
        Vibrate  // plain device vibration, not a shaped pulse
    };

    // "light", "medium", "heavy", "soft", "success", "failure" or "vibrate".
    [[nodiscard]] std::string_view HapticKindName(HapticKind kind);

    // Callers play through Play(); every call reaches the listeners (the trace) whatever the
    // device does. Gating by the player's vibration switch is the caller's job.
    class IHaptics
    {
    public:
        using Listener = Listeners<HapticKind>::Callback;

        virtual ~IHaptics() = default;

        void Play(HapticKind kind);

        [[nodiscard]] static IHaptics& Current();
        // @warning A null service puts back a fresh headless one.
        static void SetCurrent(std::shared_ptr<IHaptics> haptics);
        static int AddListener(Listener listener);
        static void RemoveListener(int id);

    protected:
        // The device side of one pulse.
        virtual void Pulse(HapticKind kind) = 0;
    };

    // Records every pulse with the game time it was asked at.
    class HeadlessHaptics final : public IHaptics
    {
    public:
        struct Call
        {
            HapticKind Kind;
            double Time;
        };

        [[nodiscard]] const std::vector<Call>& Calls() const { return _calls; }
        void Clear() { _calls.clear(); }

    protected:
        void Pulse(HapticKind kind) override;

    private:
        std::vector<Call> _calls;
    };
}
