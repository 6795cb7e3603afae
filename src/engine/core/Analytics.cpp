// Analytics dispatch to listeners and the current service.
#include "engine/core/Analytics.h"

namespace Engine
{
    namespace
    {
        // Listeners are kept beside the service, not inside it, so they stay subscribed when
        // SetCurrent swaps the service.
        struct AnalyticsState
        {
            std::shared_ptr<IAnalytics> Service = std::make_shared<HeadlessAnalytics>();
            Listeners<const AnalyticsEvent&> Subscribers;
        };

        AnalyticsState& State()
        {
            static AnalyticsState& state = *new AnalyticsState; // never destroyed: usable at exit
            return state;
        }
    }

    std::string_view AnalyticsEventName(AnalyticsEventKind kind)
    {
        switch (kind)
        {
        case AnalyticsEventKind::MainMenuLoaded:
            return "main_menu_loaded";
        case AnalyticsEventKind::GameplayStarted:
            return "gameplay_started";
        case AnalyticsEventKind::LevelStarted:
            return "level_started";
        case AnalyticsEventKind::LevelCompleted:
            return "level_completed";
        case AnalyticsEventKind::LevelFailed:
            return "level_failed";
        }
        // Reached only by a value outside the enumerators, such as one cast from an integer.
        return "main_menu_loaded";
    }

    void IAnalytics::Dispatch(const AnalyticsEvent& event)
    {
        // Subscribers are told first, and the list is shared, so they hear events from whichever
        // service object was called.
        State().Subscribers.Notify(event);
        Send(event);
    }

    IAnalytics& IAnalytics::Current() { return *State().Service; }

    void IAnalytics::SetCurrent(std::shared_ptr<IAnalytics> analytics)
    {
        // The old service loses this slot's ownership, so a reference kept from Current() may
        // dangle after the swap. Null is replaced because Current() dereferences without a check.
        State().Service = analytics ? std::move(analytics) : std::make_shared<HeadlessAnalytics>();
    }

    // Keep the returned id: it is the handle RemoveListener takes.
    int IAnalytics::AddListener(Listener listener) { return State().Subscribers.Add(std::move(listener)); }
    void IAnalytics::RemoveListener(int id) { State().Subscribers.Remove(id); }
}
