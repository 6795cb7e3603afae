// Four independent reports, in a fixed order.
#include "flow/trackers/PelmoraAnalyticsEventDispatcher.h"

#include "engine/core/Analytics.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok
{
    void PelmoraAnalyticsEventDispatcher::Run()
    {
        Engine::IAnalytics& analytics = Engine::IAnalytics::Current();
        const int level = PlayerLevel::ProgressionInfo::CurrentLevel + 1;
        if (!_nextLevelEnter->IsEmpty())
            analytics.MainMenuLoaded();
        if (!_gamePlayEnter->IsEmpty())
        {
            analytics.GameplayStarted();
            analytics.LevelStarted(level);
        }
        // Completion advances the number only later in the frame: this is the level just won.
        if (!_roundCompletedEnter->IsEmpty())
            analytics.LevelCompleted(level);
        if (!_roundFailedEnter->IsEmpty() || !_roundRestartedEnter->IsEmpty())
            analytics.LevelFailed(level);
    }
}
