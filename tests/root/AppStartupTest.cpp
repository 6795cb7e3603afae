// Start-up: the game scene requested once, 0.89 s after start, and the frame-rate request.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "root/startup/AppStartup.h"

namespace
{
    // Two tiny build scenes: the first holds AppStartup, the second a marker object.
    struct StartupFixture : ::testing::Test
    {
        // Scenes is built on Assets, so Assets must stay declared before it: members are
        // constructed in this order and destroyed in reverse.
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        Engine::AssetDatabase Assets{VARDOK_TEST_DATA_DIR "/root_startup"};
        Engine::SceneManager Scenes{Assets};
        Engine::Routines Routines;
        void SetUp() override
        {
            // The current clock, routines and scene manager are global, so they are set before a
            // test loads its first scene.
            Engine::Clock::SetCurrent(Clock);
            Engine::Routines::SetCurrent(&Routines);
            Engine::SceneManager::SetCurrent(&Scenes);
            Assets.Types().RegisterComponent<Modules::App::AppStartup>("AppStartup");
            Assets.Types().RegisterComponent<Modules::App::FPSLocker>("FPSLocker");
            // The position in this list is the build index: init.json is 0 and game.json is 1.
            Scenes.SetBuildList({"init.json", "game.json"});
        }
        void TearDown() override
        {
            // The routines and the scene manager are passed as plain pointers to fixture members,
            // so they must be cleared before the fixture is destroyed.
            Engine::SceneManager::SetCurrent(nullptr);
            Engine::Routines::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }
        void Frame()
        {
            // LoadScene only files a request and this call carries it out. Because it runs before
            // the clock moves on, a scene loaded here still sees the previous frame's time.
            Scenes.ApplyPending();
            Clock->BeginFrame(Engine::Clock::HeadlessFrameDelta);
            Scenes.StartAndUpdate();
            Routines.Step(Clock->DeltaTime(), Clock->UnscaledDeltaTime());
        }
    };
}

TEST_F(StartupFixture, GameSceneIsRequestedOnceAtTheDelayHoweverOftenInitCallbackRuns)
{
    Scenes.LoadScene(0);
    int loads = 0;
    // If the game scene never loads, -1 makes the time check fail as well.
    double loadedAt = -1;
    Scenes.SceneLoaded.Add([&](Engine::Scene& scene) {
        // The event also fires for other scenes, so only build index 1 is counted.
        if (scene.BuildIndex() == 1)
        {
            ++loads;
            loadedAt = Clock->TimeAsDouble();
        }
    });
    // 150 frames of 1/60 s make 2.5 s, far enough past the delay for a second load to show up.
    for (int frame = 0; frame < 150; ++frame)
    {
        Frame();
        // The first 50 frames last about 0.83 s, so all the repeated calls fall before the delay
        // is over. They must neither restart the wait nor add another request.
        if (frame < 50 && Scenes.SceneCount() > 0)
            if (auto* startup = Scenes.GetSceneAt(0).Find("Startup"); startup)
                startup->GetComponent<Modules::App::AppStartup>()->InitCallback();
    }
    EXPECT_EQ(loads, 1);
    // Time moves in steps of 1/60 s. The first step not before 0.89 is 54/60 = 0.9, which is
    // inside the one-frame tolerance.
    EXPECT_NEAR(loadedAt, 0.89, 1.0 / 60.0 + 1e-6) << "applied at the first frame on or after 0.89 s";
    ASSERT_EQ(Scenes.SceneCount(), 1);
    EXPECT_EQ(Scenes.GetSceneAt(0).BuildIndex(), 1);
}

TEST_F(StartupFixture, FpsLockerAsksForItsRateWithoutVSyncAndRemovesItself)
{
    Scenes.LoadScene(0);
    // No frame is run and the clock does not advance: applying the scene is enough for the
    // component to set its rate and remove itself.
    Scenes.ApplyPending();
    EXPECT_EQ(Clock->TargetFrameRate(), 60);
    EXPECT_EQ(Clock->VSyncCount(), 0);
    EXPECT_EQ(Scenes.GetSceneAt(0).Find("Startup")->GetComponent<Modules::App::FPSLocker>(), nullptr);
}
