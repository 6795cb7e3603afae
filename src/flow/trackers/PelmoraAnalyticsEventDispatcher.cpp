// Four independent reports, in a fixed order.
#include "flow/trackers/PelmoraAnalyticsEventDispatcher.h"

#include "engine/core/Analytics.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok
{
    void PelmoraAnalyticsEventDispatcher::Run()
    {
        Engine::IAnalytics& analytics = Engine::IAnalytics::Current();
        if (!_nextLevelEnter->IsEmpty())
            analytics.MainMenuLoaded();
        if (!_gamePlayEnter->IsEmpty())
        {
            analytics.GameplayStarted();
            analytics.LevelStarted(PlayerLevel::ProgressionInfo::CurrentLevel + 1);
        }
        // Only the start names its level: the end events belong to the level last started.
        if (!_roundCompletedEnter->IsEmpty())
            analytics.LevelCompleted();
        if (!_roundFailedEnter->IsEmpty() || !_roundRestartedEnter->IsEmpty())
            analytics.LevelFailed();
    }
}
