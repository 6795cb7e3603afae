// Publisher analytics: the five-event service interface, its headless recorder and the
// current service.
#pragma once

#include "engine/core/Listeners.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine
{
    enum class AnalyticsEventKind
    {
        MainMenuLoaded,
        GameplayStarted,
        LevelStarted,
        LevelCompleted,
        LevelFailed
    };

    struct AnalyticsEvent
    {
        AnalyticsEventKind Kind = AnalyticsEventKind::MainMenuLoaded;
        std::optional<int> Level; // only level started carries one (1-based)

        friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
    };

    // "main_menu_loaded", "gameplay_started", "level_started", "level_completed", "level_failed".
    [[nodiscard]] std::string_view AnalyticsEventName(AnalyticsEventKind kind);

    // Every call reaches the listeners (the trace) and then the backend's Send.
    class IAnalytics
    {
    public:
        using Listener = Listeners<const AnalyticsEvent&>::Callback;

        virtual ~IAnalytics() = default;

        void MainMenuLoaded() { Dispatch({AnalyticsEventKind::MainMenuLoaded, std::nullopt}); }
        void GameplayStarted() { Dispatch({AnalyticsEventKind::GameplayStarted, std::nullopt}); }
        void LevelStarted(int level) { Dispatch({AnalyticsEventKind::LevelStarted, level}); }
        void LevelCompleted() { Dispatch({AnalyticsEventKind::LevelCompleted, std::nullopt}); }
        void LevelFailed() { Dispatch({AnalyticsEventKind::LevelFailed, std::nullopt}); }

        [[nodiscard]] static IAnalytics& Current();
        // @warning A null service puts back a fresh headless one.
        static void SetCurrent(std::shared_ptr<IAnalytics> analytics);
        static int AddListener(Listener listener);
        static void RemoveListener(int id);

    protected:
        // The backend side of one event.
        virtual void Send(const AnalyticsEvent& event) = 0;

    private:
        void Dispatch(const AnalyticsEvent& event);
    };

    // Keeps every event in order.
    class HeadlessAnalytics final : public IAnalytics
    {
    public:
        [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return _events; }
        void Clear() { _events.clear(); }

    protected:
        void Send(const AnalyticsEvent& event) override { _events.push_back(event); }

    private:
        std::vector<AnalyticsEvent> _events;
    };
}
