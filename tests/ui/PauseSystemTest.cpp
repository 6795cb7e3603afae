// The pause system on its own: what it asks of the screens, the time scale it stops and gives
// back (also when torn down while paused), and the back key it holds while it lives.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "support/Pipeline.h"
#include "ui/core/ScreenComponents.h"
#include "ui/pause/PauseSystem.h"

using namespace Modules::Pause;

namespace
{
    // Runs the pause system alone in a hand-built pipeline, with a private clock and application
    // made current for the length of one test. Tests put request entities into the world or change
    // the focus, step the pipeline, then read the time scale and take the screen request. The 3
    // and 7 given to the system come back as the layer and ID of the panel it asks for.
    struct PauseSystemTest : ::testing::Test
    {
        PauseSystemTest()
        {
            Engine::Clock::SetCurrent(clock);
            Engine::Application::SetCurrent(application);
            pipe->Add<Systems::PauseSystem>(3, 7);
            pipe->Init();
        }
        ~PauseSystemTest() override
        {
            // The pipeline goes first, because tearing the system down while paused writes the
            // time scale back and needs the clock still current. After a test that has already
            // reset it, this does nothing.
            pipe.reset();
            Engine::Application::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }
        // The screen request made this run, as (layer, ID), or (-1, -1).
        std::pair<int, int> TakeScreenRequest()
        {
            auto& requests = pipe->World.GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::ShowScreenTag>>>();
            if (requests.IsEmpty())
                return {-1, -1};
            // Copied, because the entity that holds the tag is destroyed below. Destroying it
            // means the next call sees only a newer request; this pipeline has no end-frame
            // cleanup for it.
            const UICoreECS::ShowScreenTag tag = requests.Get1(0);
            EXPECT_EQ(requests.Count(), 1);
            requests.GetEntity(0).Destroy();
            return {tag.Layer, tag.ID};
        }

        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
        std::unique_ptr<TestSupport::Pipeline> pipe = std::make_unique<TestSupport::Pipeline>();
    };
}

TEST_F(PauseSystemTest, PausingStopsTimeAndShowsThePanelAndResumingGivesBackTheScaleItFound)
{
    EXPECT_TRUE(application->HandlesBack());
    // A scale other than 1 shows that resuming restores the value found, not a fixed default.
    clock->SetTimeScale(0.5f);
    pipe->World.NewEntity().Get<Components::PauseRequestSignal>();
    pipe->World.NewEntity().Get<Components::PauseRequestSignal>();
    pipe->Step();
    EXPECT_EQ(clock->TimeScale(), 0.0f);
    EXPECT_EQ(TakeScreenRequest(), std::make_pair(3, 7)) << "one panel for two requests";
    EXPECT_EQ(pipe->World.GetFilter<Ecs::Filter<Ecs::Inc<Components::PauseRequestSignal>>>().Count(), 0);

    pipe->World.NewEntity().Get<Components::ResumeRequestSignal>();
    pipe->Step();
    EXPECT_EQ(clock->TimeScale(), 0.5f);
    EXPECT_EQ(TakeScreenRequest(), std::make_pair(3, UICoreECS::ShowScreenTag::HideAll));
    // Time already runs again, so this second resume must not ask for another hide.
    pipe->World.NewEntity().Get<Components::ResumeRequestSignal>();
    pipe->Step();
    EXPECT_EQ(TakeScreenRequest(), std::make_pair(-1, -1)) << "nothing to resume";
}

TEST_F(PauseSystemTest, LosingFocusPausesOnceAndTheSceneGoingWhilePausedGivesTimeBack)
{
    application->SetFocused(false);
    // Two frames without focus must still leave a single request; TakeScreenRequest checks the
    // count.
    pipe->Step();
    pipe->Step();
    EXPECT_EQ(TakeScreenRequest(), std::make_pair(3, 7));
    EXPECT_EQ(clock->TimeScale(), 0.0f);
    application->SetFocused(true);
    pipe->Step();
    EXPECT_EQ(TakeScreenRequest(), std::make_pair(-1, -1)) << "coming back leaves the menu up";

    // Destroys the system while it is still paused, with no resume request before it.
    pipe.reset();
    EXPECT_EQ(clock->TimeScale(), 1.0f);
    EXPECT_FALSE(application->HandlesBack()) << "Esc quits again once the game has no menu";
}
