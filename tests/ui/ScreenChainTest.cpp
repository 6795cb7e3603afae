// Show and hide chains: order, reversal of the first show switcher, the lock over timed
// steps, moves, real-time sleeps, animator hides and ShowSelf.
#include "engine/core/Log.h"
#include "ui/core/ScreenComponents.h"
#include "ui/switchers/AnimatorScreenSwitch.h"
#include "ui/switchers/MoveScreenSwitch.h"
#include "ui/switchers/SleepSwithcer.h"

#include "ChainFixture.h"

using namespace UICoreECS;

namespace UiTesting
{
    namespace
    {
        // A move between two points on child objects of the screen, from x = 1000 to x = 0.
        class MoveTest : public ChainTest
        {
        protected:
            // The panel and the move switcher already exist here, as member initialisers run
            // before the body. The show point keeps its default position at x = 0. The switcher
            // sits on a child of its own, so a test can deactivate it without touching the panel.
            MoveTest()
            {
                move._hidepoint = screenObject.CreateChild("Hide point").Self();
                move._showPoint = screenObject.CreateChild("Show point").Self();
                move._screenTransform = panel.Self();
                move._hidepoint->GetTransform().LocalPosition = {1000.0f, 0.0f, 0.0f};
            }
            [[nodiscard]] float PanelX() const { return panel.GetTransform().Position().x; }

            Engine::GameObject& panel = screenObject.CreateChild("Panel");
            MoveScreenSwitch& move = Add<MoveScreenSwitch>("Move");
        };
    }

    // With no switchers in either chain, Show and Hide fall back to switching the screen object
    // itself.
    TEST_F(ChainTest, EmptyChainsShowAndHideTheScreenObject)
    {
        Init();
        screen.Hide();
        EXPECT_FALSE(screenObject.ActiveSelf());
        screen.Show();
        EXPECT_TRUE(screenObject.ActiveSelf());
    }

    TEST_F(ChainTest, ChainsRunInOrderAndAnEmptyHideChainReversesOnlyTheFirstShowSwitcher)
    {
        Engine::GameObject* a = nullptr;
        Engine::GameObject* b = nullptr;
        auto& first = Toggle("A", a);
        auto& second = Toggle("B", b);
        // Both start inactive, so that Show has a visible effect on each.
        a->SetActive(false);
        b->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(first, second));
        // The chain is set before Init, after which its switchers know their screen, as the next
        // check shows.
        Init();
        EXPECT_EQ(first.UiScreen(), &screen);

        screen.Show();
        EXPECT_TRUE(a->ActiveSelf());
        EXPECT_TRUE(b->ActiveSelf());
        // No hide chain is set, so Hide runs the first show switcher backwards: A goes off and B
        // stays on. The screen object stays active too, since the fallback is only for a screen
        // with no chains.
        screen.Hide();
        EXPECT_FALSE(a->ActiveSelf());
        EXPECT_TRUE(b->ActiveSelf()) << "only the first show switcher is reversed";
        EXPECT_TRUE(screenObject.ActiveSelf());
    }

    TEST_F(MoveTest, MoveFollowsGameTimeThenPassesOn)
    {
        Engine::GameObject* content = nullptr;
        auto& reveal = Toggle("Reveal", content);
        content->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(move, reveal));
        Init();

        screen.Show();
        // The panel stood at x = 0 until now: Show itself puts it on the hide point, before any
        // frame has run.
        EXPECT_FLOAT_EQ(PanelX(), 1000.0f) << "starts on the point it leaves";
        // The lock names the switcher the chain is waiting for, and is null when nothing is
        // pending.
        EXPECT_EQ(screen.Lock(), &move);
        // 30 frames of 1/60 s are half of the default one-second move, hence half of the 1000
        // units.
        Frames(30);
        EXPECT_NEAR(PanelX(), 500.0f, 1.0f);
        EXPECT_FALSE(content->ActiveSelf());
        // 61 frames in all: one more than the full second, so rounding in the summed deltas cannot
        // leave the move unfinished.
        Frames(31);
        EXPECT_FLOAT_EQ(PanelX(), 0.0f);
        EXPECT_TRUE(content->ActiveSelf());
        EXPECT_EQ(screen.Lock(), nullptr);
    }

    TEST_F(MoveTest, HideDuringAShowMoveStopsItWhereItIsAndStartsTheHideChainAtOnce)
    {
        Engine::GameObject* content = nullptr;
        Engine::GameObject* hiddenMark = nullptr;
        auto& reveal = Toggle("Reveal", content);
        auto& conceal = Toggle("Conceal", hiddenMark);
        content->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(move, reveal));
        screen.SetHideSwitchersChain(ChainOf(conceal));
        Init();

        screen.Show();
        // A quarter of a second, so the move is still under way when Hide comes.
        Frames(15);
        const float stoppedAt = PanelX();
        EXPECT_GT(stoppedAt, 0.0f);
        screen.Hide();
        EXPECT_FALSE(hiddenMark->ActiveSelf()) << "the hide chain runs in the same call";
        EXPECT_FALSE(move.Running());
        EXPECT_EQ(screen.Lock(), nullptr);
        // 1.5 seconds, longer than the whole move: a routine still alive would have moved the
        // panel and revealed the content by then.
        Frames(90);
        EXPECT_FLOAT_EQ(PanelX(), stoppedAt);
        EXPECT_FALSE(content->ActiveSelf()) << "the rest of the show chain never runs";
    }

    TEST_F(MoveTest, ZeroTransitionTimeLandsOnTheTargetAndPassesOnInTheSameCall)
    {
        // A negative time counts as no time, like zero. No frame is run in this loop, so every
        // effect must come from the Show or Hide call itself.
        for (float time : {0.0f, -1.0f})
        {
            Engine::GameObject* content = nullptr;
            auto& reveal = Toggle("Reveal", content);
            content->SetActive(false);
            move._transitionTime = time;
            screen.SetShowSwitchersChain(ChainOf(move, reveal));
            // The same switcher serves both chains: hiding lands on the hide point at 1000,
            // showing on the show point at 0.
            screen.SetHideSwitchersChain(ChainOf(move));
            Init();
            screen.Hide();
            EXPECT_FLOAT_EQ(PanelX(), 1000.0f) << time;
            screen.Show();
            EXPECT_FLOAT_EQ(PanelX(), 0.0f) << time;
            EXPECT_TRUE(content->ActiveSelf()) << time;
            EXPECT_EQ(screen.Lock(), nullptr) << time;
        }
    }

    TEST_F(MoveTest, ATimedStepOnAnInactiveObjectCompletesAtOnce)
    {
        Engine::ScopedLogCapture log;
        // Deactivates the switcher's own object, not the panel. A timed step cannot wait there, so
        // the five seconds below are skipped: the panel lands on its target, the chain goes on and
        // a warning is logged.
        move.Owner().SetActive(false);
        move._transitionTime = 5.0f;
        screen.SetShowSwitchersChain(ChainOf(move));
        Init();
        screen.Show();
        EXPECT_FLOAT_EQ(PanelX(), 0.0f);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot wait"));
    }

    TEST_F(ChainTest, DefaultSleepDelaysTheChainByHalfASecondOfRealTime)
    {
        Engine::GameObject* content = nullptr;
        auto& sleep = Add<SleepSwithcer>("Sleep");
        auto& reveal = Toggle("Reveal", content);
        content->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(sleep, reveal));
        Init();

        screen.Show();
        EXPECT_EQ(screen.Lock(), &sleep);
        // A time scale of 0 stops game time, while the clock's unscaled delta still advances. 29
        // frames give about 0.483 s, just short of the default 0.5 s; the next frame reaches it.
        Frames(29, 0.0f);
        EXPECT_FALSE(content->ActiveSelf());
        Frame(0.0f);
        EXPECT_TRUE(content->ActiveSelf()) << "30 frames of 1/60 s, game time paused";
        EXPECT_EQ(screen.Lock(), nullptr);
    }

    TEST_F(ChainTest, ScaledSleepWaitsForGameTime)
    {
        Engine::GameObject* content = nullptr;
        auto& sleep = Add<SleepSwithcer>("Sleep");
        sleep._unscaledTime = false;
        auto& reveal = Toggle("Reveal", content);
        content->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(sleep, reveal));
        Init();

        screen.Show();
        // A full second of real time, twice the sleep, adds no game time. Only the 30 frames at
        // normal scale below bring the 0.5 s that end it.
        Frames(60, 0.0f);
        EXPECT_FALSE(content->ActiveSelf());
        Frames(30);
        EXPECT_TRUE(content->ActiveSelf());
    }

    TEST_F(ChainTest, AnimatorSwitchWithoutHideAnimationPassesHideOnInTheSameCall)
    {
        Engine::GameObject* mark = nullptr;
        auto& anim = Add<AnimatorScreenSwitch>("Anim");
        auto& conceal = Toggle("Conceal", mark);
        screen.SetHideSwitchersChain(ChainOf(anim, conceal));
        Init();
        // No frame follows, so the second switcher must be reached inside this call. A switcher
        // that waited here would still hold the lock.
        screen.Hide();
        EXPECT_FALSE(mark->ActiveSelf());
        EXPECT_EQ(screen.Lock(), nullptr);
    }

    TEST_F(ChainTest, AnimatorSwitchHoldsTheChainForItsTimeAndOneFrameMore)
    {
        Engine::GameObject* content = nullptr;
        auto& anim = Add<AnimatorScreenSwitch>("Anim");
        anim._animTime = 0.2f;
        auto& reveal = Toggle("Reveal", content);
        content->SetActive(false);
        screen.SetShowSwitchersChain(ChainOf(anim, reveal));
        Init();

        screen.Show();
        EXPECT_EQ(screen.Lock(), &anim);
        // 12 frames of 1/60 s are exactly 0.2 s. The chain passes on in the thirteenth.
        Frames(12);
        EXPECT_FALSE(content->ActiveSelf()) << "0.2 s reached: the final pose is held for a frame";
        Frame();
        EXPECT_TRUE(content->ActiveSelf());
        EXPECT_EQ(screen.Lock(), nullptr);
    }

    TEST_F(ChainTest, ShowSelfRequestsThisScreenOnlyOnceInitialised)
    {
        // The filter is fetched once and follows the world, so the same reference shows the
        // request made later.
        auto& requests = world.GetFilter<Ecs::Filter<Ecs::Inc<ShowScreenTag>>>();
        // Before Init the screen has no world to put a request in, so the call does nothing.
        screen.ShowSelf();
        EXPECT_TRUE(requests.IsEmpty());
        Init();
        screen.ShowSelf();
        ASSERT_EQ(requests.Count(), 1);
        // The fixture's Init passes 4 and then 2, the ID before the layer, so the request must
        // carry layer 2 and ID 4.
        EXPECT_EQ(requests.Get1(0).Layer, 2);
        EXPECT_EQ(requests.Get1(0).ID, 4);
    }
}
