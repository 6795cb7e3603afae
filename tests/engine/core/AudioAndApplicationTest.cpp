// The audio service (listeners first, then the device; mute and music kept on the
// interface) and the application state the window reports.
#include "engine/core/Application.h"
#include "engine/core/Audio.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine
{
    namespace
    {
        TEST(Audio, ListenersHearEveryCueBeforeTheDeviceAndMuteAndMusicAreKept)
        {
            auto clock = std::make_shared<Clock>();
            // Set before any cue is played, because the audio calls are stamped with the current
            // clock's time.
            Clock::SetCurrent(clock);
            auto audio = std::make_shared<HeadlessAudio>();
            IAudio::SetCurrent(audio);
            std::vector<std::string> heard;
            // Each entry ends with the number of calls the device had recorded when the listener
            // ran. "music:loop/0" thus proves that the listener came first, as the device's list
            // was still empty.
            const int id = IAudio::AddListener([&](AudioCue cue, std::string_view name) {
                heard.push_back((cue == AudioCue::Music ? "music:" : "sound:") + std::string(name) + "/" +
                                std::to_string(audio->Calls().size()));
            });
            IAudio::Current().PlayMusic("loop");
            clock->BeginFrame(0.5);
            IAudio::Current().Play("strike");
            // The listener holds references to locals of this test, so it must be gone before they
            // are. The next cue still reaches the device, which makes three calls but only two
            // heard.
            IAudio::RemoveListener(id);
            IAudio::Current().Play("unheard");

            EXPECT_EQ(heard, (std::vector<std::string>{"music:loop/0", "sound:strike/1"}));
            ASSERT_EQ(audio->Calls().size(), 3u);
            EXPECT_EQ(audio->Calls()[1].Name, "strike");
            EXPECT_EQ(audio->Calls()[1].Cue, AudioCue::Sound);
            // The clock moved 0.5 s between the two cues, so the second one carries that time.
            EXPECT_DOUBLE_EQ(audio->Calls()[1].Time, 0.5);
            EXPECT_EQ(IAudio::Current().Music(), "loop");
            IAudio::Current().StopMusic();
            EXPECT_EQ(IAudio::Current().Music(), "");
            EXPECT_FALSE(IAudio::Current().Muted());
            IAudio::Current().SetMuted(true);
            EXPECT_TRUE(IAudio::Current().Muted());

            IAudio::SetCurrent(nullptr);
            // The test still holds the old service through its shared pointer, so the new one
            // cannot have the same address by chance.
            EXPECT_NE(&IAudio::Current(), audio.get()) << "a fresh headless service";
            Clock::SetCurrent(nullptr);
        }

        TEST(Application, BackPressesAreCountedUntilTakenAndHandlersNeverGoNegative)
        {
            Application app;
            EXPECT_TRUE(app.Focused());
            EXPECT_FALSE(app.HandlesBack());
            app.PressBack();
            app.PressBack();
            EXPECT_EQ(app.TakeBackPresses(), 2);
            // Taking the presses also clears them, so one press is not handled twice.
            EXPECT_EQ(app.TakeBackPresses(), 0);
            // Removes a handler when there is none. If the count went to -1, the add that follows
            // would only bring it back to 0 and HandlesBack would stay false.
            app.RemoveBackHandler();
            app.AddBackHandler();
            EXPECT_TRUE(app.HandlesBack());
            app.RemoveBackHandler();
            EXPECT_FALSE(app.HandlesBack());
            EXPECT_FALSE(app.QuitRequested());
            app.Quit();
            EXPECT_TRUE(app.QuitRequested());

            // Changes the shared application first, so that finding it focused again proves it was
            // replaced.
            Application::Current().SetFocused(false);
            Application::SetCurrent(nullptr);
            EXPECT_TRUE(Application::Current().Focused()) << "a fresh application";
        }
    }
}
