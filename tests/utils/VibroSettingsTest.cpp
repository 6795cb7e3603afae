// The haptics switch: stored flag, defaults and the gate on pulses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Haptics.h"
#include "engine/core/PreferenceStore.h"
#include "utils/vibro/Haptic.h"
#include "utils/vibro/VibroSettings.h"

using Modules::VibroService::VibroSettings;

namespace
{
    // Exercises VibroSettings on its own: construction reads the stored flag into the static
    // VibroEnabled, SetVibro writes both, and PlayHaptic obeys the flag. The headless device
    // records the pulses that get through.
    struct VibroFixture : ::testing::Test
    {
        std::shared_ptr<Engine::PreferenceStore> Store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::HeadlessHaptics> Haptics = std::make_shared<Engine::HeadlessHaptics>();
        void SetUp() override
        {
            Engine::PreferenceStore::SetCurrent(Store);
            Engine::IHaptics::SetCurrent(Haptics);
        }
        void TearDown() override
        {
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::IHaptics::SetCurrent(nullptr);
            // The flag is static, so a test that turned it off must not leave it so.
            VibroSettings::VibroEnabled = true;
        }
    };
}

TEST_F(VibroFixture, FirstRunIsOn)
{
    VibroSettings settings;
    EXPECT_TRUE(settings.Enabled());
    EXPECT_TRUE(VibroSettings::VibroEnabled);
}

TEST_F(VibroFixture, OnlyStoredOneMeansOnAndToggleWritesOne)
{
    for (int stored : {0, 2, -1})
    {
        // The key is written out here, so renaming it in the settings fails this test instead of
        // silently dropping stored choices.
        Store->SetInt("vibro_enabled", stored);
        VibroSettings settings;
        EXPECT_FALSE(VibroSettings::VibroEnabled) << stored;
        // The flag is off at this point, so this switches it on; SetInt replaces the resulting 1
        // on the next pass.
        settings.SetVibro(!VibroSettings::VibroEnabled);
        EXPECT_EQ(Store->GetInt("vibro_enabled"), 1);
        EXPECT_TRUE(settings.Enabled());
    }
}

TEST_F(VibroFixture, SwitchedOffSilencesPulses)
{
    VibroSettings settings;
    Modules::VibroService::PlayHaptic(Engine::HapticKind::Light);
    settings.SetVibro(false);
    EXPECT_EQ(Store->GetInt("vibro_enabled", 9), 0);
    Modules::VibroService::PlayHaptic(Engine::HapticKind::Heavy);
    // Only the Light pulse, played while the switch was on, is recorded.
    ASSERT_EQ(Haptics->Calls().size(), 1u);
}
