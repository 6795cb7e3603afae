// The sound switch: stored flag, defaults, the gate on effects and the device mute.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Audio.h"
#include "engine/core/PreferenceStore.h"
#include "utils/sound/Sound.h"
#include "utils/sound/SoundSettings.h"

using Modules::SoundService::SoundSettings;

namespace
{
    // Exercises SoundSettings without any UI. Constructing it reads the stored flag, then sets the
    // static SoundEnabled flag and the device mute to match; SetSound changes all three, and
    // PlaySound obeys the flag. A store and a headless audio device are made current for each
    // test, and the device's call list shows what was really played.
    struct SoundFixture : ::testing::Test
    {
        std::shared_ptr<Engine::PreferenceStore> Store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::HeadlessAudio> Audio = std::make_shared<Engine::HeadlessAudio>();
        void SetUp() override
        {
            Engine::PreferenceStore::SetCurrent(Store);
            Engine::IAudio::SetCurrent(Audio);
        }
        void TearDown() override
        {
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::IAudio::SetCurrent(nullptr);
            // Tests share this static flag, so it is returned to on.
            SoundSettings::SoundEnabled = true;
        }
    };
}

TEST_F(SoundFixture, FirstRunIsOnAndUnmuted)
{
    SoundSettings settings;
    EXPECT_TRUE(settings.Enabled());
    EXPECT_TRUE(SoundSettings::SoundEnabled);
    EXPECT_FALSE(Audio->Muted());
}

TEST_F(SoundFixture, OnlyStoredOneMeansOnAndToggleWritesOne)
{
    // The settings are rebuilt on each pass, since the stored value is read at construction. All
    // three values read as off, so the toggle calls SetSound(true) and the store goes from, say,
    // -1 to 1.
    for (int stored : {0, 2, -1})
    {
        Store->SetInt(SoundSettings::Key, stored);
        SoundSettings settings;
        EXPECT_FALSE(SoundSettings::SoundEnabled) << stored;
        EXPECT_TRUE(Audio->Muted()) << stored;
        settings.SetSound(!SoundSettings::SoundEnabled);
        EXPECT_EQ(Store->GetInt(SoundSettings::Key), 1);
        EXPECT_TRUE(settings.Enabled());
        EXPECT_FALSE(Audio->Muted());
    }
}

TEST_F(SoundFixture, SwitchedOffSilencesEffectsAndMutesTheDevice)
{
    SoundSettings settings;
    Modules::SoundService::PlaySound("strike");
    Modules::SoundService::PlaySound("");  // a feedback entry left empty plays nothing
    settings.SetSound(false);
    EXPECT_EQ(Store->GetInt(SoundSettings::Key, 9), 0);
    EXPECT_TRUE(Audio->Muted());
    Modules::SoundService::PlaySound("crush_small");
    // Three calls leave one record: the empty name is skipped and the last is blocked by the
    // switch. The size is asserted before the first entry is read.
    ASSERT_EQ(Audio->Calls().size(), 1u);
    EXPECT_EQ(Audio->Calls()[0].Name, "strike");
}
