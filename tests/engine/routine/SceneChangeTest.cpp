// Routines and delayed calls across a replacing scene load: only survivors' go on.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace
{
    struct Ticker : Engine::Component
    {
        int Ticks = 0;
    };

    // Counts once inside Start and once more for each step that resumes it, and never ends by
    // itself.
    Engine::Routine Count(Ticker& ticker)
    {
        for (;;)
        {
            ++ticker.Ticks;
            co_await Engine::NextFrame();
        }
    }
}

TEST(RoutinesAcrossScenes, SurvivorsKeepRunningAndTheReplacedScenesStop)
{
    Engine::AssetDatabase assets(VARDOK_TEST_DATA_DIR "/root_startup");
    Engine::SceneManager scenes(assets);
    scenes.SetBuildList({"init.json", "game.json"});
    Engine::Routines routines;

    Engine::GameObject& survivor = scenes.ActiveScene().CreateObject("survivor");
    survivor.DontDestroyOnLoad();
    Engine::GameObject& local = scenes.ActiveScene().CreateObject("local");
    auto& kept = survivor.AddComponent<Ticker>();
    auto& lost = local.AddComponent<Ticker>();
    // The plain references cannot be used to ask whether a component is still there after the
    // load, so the test keeps a Ptr to each.
    auto keptPtr = Engine::PtrOf(&kept);
    auto lostPtr = Engine::PtrOf(&lost);
    routines.Start(kept, Count(kept));
    const Engine::RoutineHandle lostRoutine = routines.Start(lost, Count(lost));
    int survivorCalls = 0, localCalls = 0;
    routines.Invoke(kept, "Later", [&] { ++survivorCalls; }, 0.05f);
    routines.Invoke(lost, "Later", [&] { ++localCalls; }, 0.05f);

    // One step before the load gives both delayed calls a part of their 0.05 s, about three steps
    // in all, so the survivor's call is pending across the change.
    routines.Step(1.0f / 60, 1.0f / 60);
    // LoadScene only queues the change to the second entry of the build list. ApplyPending carries
    // it out, between two routine steps.
    scenes.LoadScene(1);
    scenes.ApplyPending();
    for (int i = 0; i < 5; ++i)
        routines.Step(1.0f / 60, 1.0f / 60);

    ASSERT_TRUE(keptPtr);
    EXPECT_FALSE(lostPtr) << "the old scene's objects are gone";
    // One tick from Start, one from the step before the load and five after it make 7. The bound
    // of 6 allows for one less.
    EXPECT_GE(keptPtr->Ticks, 6);
    EXPECT_EQ(survivorCalls, 1);
    EXPECT_EQ(localCalls, 0);
    EXPECT_FALSE(routines.IsRunning(lostRoutine));
}
