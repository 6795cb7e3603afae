// Haptics and analytics: headless recording, listener notification and event names.
#include "engine/core/Analytics.h"
#include "engine/core/Clock.h"
#include "engine/core/Haptics.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine
{
    namespace
    {
        // The clock, haptics and analytics in use are shared by the process. Each test gets a
        // fresh clock at time zero, and all three are reset afterwards so that no recorder or
        // clock stays in place for the next test.
        class ServicesTest : public testing::Test
        {
        protected:
            void SetUp() override { Clock::SetCurrent(_clock); }
            void TearDown() override
            {
                Clock::SetCurrent(nullptr);
                IHaptics::SetCurrent(nullptr);
                IAnalytics::SetCurrent(nullptr);
            }

            std::shared_ptr<Clock> _clock = std::make_shared<Clock>();
        };

        TEST_F(ServicesTest, HeadlessHapticsRecordsKindAndGameTime)
        {
            // The test keeps its own pointer, because the recorded calls can be read only through
            // the headless type and not through the interface.
            auto haptics = std::make_shared<HeadlessHaptics>();
            IHaptics::SetCurrent(haptics);
            IHaptics::Current().Play(HapticKind::Success);
            // Moves game time from 0 to 0.25 between the two pulses. The different times show that
            // the recorder reads the current clock at each call and not once when it is built.
            _clock->BeginFrame(0.25);
            IHaptics::Current().Play(HapticKind::Vibrate);

            ASSERT_EQ(haptics->Calls().size(), 2u);
            EXPECT_EQ(haptics->Calls()[0].Kind, HapticKind::Success);
            EXPECT_EQ(haptics->Calls()[0].Time, 0.0);
            EXPECT_EQ(haptics->Calls()[1].Kind, HapticKind::Vibrate);
            EXPECT_DOUBLE_EQ(haptics->Calls()[1].Time, 0.25);
        }

        TEST_F(ServicesTest, HapticListenersHearEveryPulseUntilRemoved)
        {
            std::string heard;
            // Listeners are registered on the interface and not on one service, so none is
            // installed here. The lambda refers to the local string and has to be removed before
            // that goes out of scope.
            const int id = IHaptics::AddListener([&](HapticKind k) { heard += std::string(HapticKindName(k)) + " "; });
            for (HapticKind k : {HapticKind::Light, HapticKind::Medium, HapticKind::Heavy, HapticKind::Soft,
                                 HapticKind::Success, HapticKind::Failure, HapticKind::Vibrate})
                IHaptics::Current().Play(k);
            IHaptics::RemoveListener(id);
            // Played after the removal, so a second "light" at the end of the text would mean that
            // the listener was still called.
            IHaptics::Current().Play(HapticKind::Light);
            EXPECT_EQ(heard, "light medium heavy soft success failure vibrate ");
        }

        TEST_F(ServicesTest, HeadlessAnalyticsRecordsEventsInOrderAndListenersHearThem)
        {
            auto analytics = std::make_shared<HeadlessAnalytics>();
            IAnalytics::SetCurrent(analytics);
            std::string heard;
            // The level is added right after the name, and only if the event has one, so
            // LevelStarted(1) is heard as "level_started1" and the others as bare names.
            const int id = IAnalytics::AddListener([&](const AnalyticsEvent& e) {
                heard += std::string(AnalyticsEventName(e.Kind)) + (e.Level ? std::to_string(*e.Level) : "") + " ";
            });
            IAnalytics& service = IAnalytics::Current();
            service.MainMenuLoaded();
            service.GameplayStarted();
            service.LevelStarted(1);
            service.LevelCompleted();
            service.LevelFailed();
            IAnalytics::RemoveListener(id);

            // Only the start of a level carries a number. Completed and failed events have none,
            // so whoever reads them must take the level from the start event before them.
            const std::vector<AnalyticsEvent> expected = {
                {AnalyticsEventKind::MainMenuLoaded, std::nullopt}, {AnalyticsEventKind::GameplayStarted, std::nullopt},
                {AnalyticsEventKind::LevelStarted, 1}, {AnalyticsEventKind::LevelCompleted, std::nullopt},
                {AnalyticsEventKind::LevelFailed, std::nullopt}};
            EXPECT_EQ(analytics->Events(), expected);
            // The listener must hear the same five events in the same order as the recorder, which
            // shows that recording and notification both happen for each call.
            EXPECT_EQ(heard, "main_menu_loaded gameplay_started level_started1 level_completed level_failed ");
        }
    }
}
