// Screen requests: creation on first request, re-showing, hiding a layer, several requests
// in one run, and the refresh signals each request raises.
#include "engine/core/Log.h"

#include "UiCoreFixture.h"

using namespace UICoreECS;

namespace UiTesting
{
    namespace
    {
        // Drives screen switching end to end: each test writes ShowScreenTag entities through
        // Request, runs a frame, then reads the registered UIScreen entities and the probe's
        // counts for that frame. The constructor puts two screens on layer 0 and one on layer 1
        // into the catalogue and only then calls Start. Catalogue entries are templates, so no
        // screen exists until a request asks for it. A layer shows at most one of its screens, and
        // the layers do not affect one another.
        class ScreenSwitchTest : public UiCoreTest
        {
        protected:
            ScreenSwitchTest()
            {
                AddScreen(0, 0, PlainScreen("Start"));
                AddScreen(0, 1, PlainScreen("Play"));
                AddScreen(1, 0, PlainScreen("Overlay"));
                Start();
            }
        };
    }

    TEST_F(ScreenSwitchTest, FirstRequestCreatesOneScreenAndLaterRequestsReshowIt)
    {
        Request(0, 0);
        Frame();
        ASSERT_EQ(ScreenCount(), 1);
        UIScreen* start = Find(0, 0);
        ASSERT_NE(start, nullptr);
        // The handle is kept across frames so that the last block can tell a re-shown screen from
        // a newly made copy. The component itself is looked up again with Find after each frame.
        const Engine::Ptr<ECSUIScreen> first = start->Screen;
        EXPECT_TRUE(start->Active);
        EXPECT_TRUE(Visible(0, 0));
        EXPECT_EQ(first->Owner().GetTransform().Parent(), &uiRoot.GetTransform());
        EXPECT_EQ(first->ID, 0);
        EXPECT_EQ(probe.ScreenUpdates.back(), 1) << "the shown screen is marked in its run";

        Request(0, 1);
        Frame();
        EXPECT_EQ(ScreenCount(), 2);
        EXPECT_FALSE(Find(0, 0)->Active);
        EXPECT_FALSE(Visible(0, 0));
        EXPECT_TRUE(Visible(0, 1));
        // Screen (0, 0) was marked in the first frame and (0, 1) in this one, so a mark that
        // survived would make the count 2.
        EXPECT_EQ(probe.ScreenUpdates.back(), 1) << "last frame's mark is gone at the head of the group";

        Request(0, 0);
        Frame();
        EXPECT_EQ(ScreenCount(), 2);
        EXPECT_EQ(Find(0, 0)->Screen, first);
        EXPECT_TRUE(Visible(0, 0));
        EXPECT_FALSE(Visible(0, 1));
        // Switching hides a screen and keeps its object, so both stay under the root.
        EXPECT_EQ(uiRoot.GetTransform().Children().size(), 2u);
    }

    TEST_F(ScreenSwitchTest, HideAllHidesOnlyItsLayerCreatesNothingAndRaisesOneUIUpdate)
    {
        Request(0, 0);
        Request(1, 0);
        Frame();
        // The two requests share a run but each raises its own UIUpdate.
        EXPECT_EQ(probe.UIUpdates.back(), 2);

        Request(0, ShowScreenTag::HideAll);
        Frame();
        EXPECT_EQ(ScreenCount(), 2);
        EXPECT_FALSE(Visible(0, 0));
        EXPECT_FALSE(Find(0, 0)->Active);
        EXPECT_TRUE(Visible(1, 0)) << "other layers are independent";
        EXPECT_EQ(probe.UIUpdates.back(), 1);
        // Hiding shows no screen, so there is nothing to mark, and the marks of the previous frame
        // are gone.
        EXPECT_EQ(probe.ScreenUpdates.back(), 0);

        Frame();
        EXPECT_EQ(probe.UIUpdates.back(), 0) << "UIUpdate ends with the frame";
    }

    TEST_F(ScreenSwitchTest, TwoRequestsOfOneLayerInOneRunLeaveTheSecondShown)
    {
        int startShown = 0;
        int startHidden = 0;
        Request(0, 0);
        Frame();
        // Subscribed after the first frame, so the showing that created the screen is not counted.
        Find(0, 0)->Screen->OnShow().Add([&] { ++startShown; });
        Find(0, 0)->Screen->OnHide().Add([&] { ++startHidden; });

        // In order, the first request hides Start and creates Play, the second shows Start and
        // hides Play, and the third hides Start again. That gives one show and two hides of Start.
        Request(0, 1);
        Request(0, 0);
        Request(0, 1);
        Frame();
        EXPECT_EQ(ScreenCount(), 2) << "the screen made for the first request serves the third";
        EXPECT_EQ(startShown, 1);
        EXPECT_EQ(startHidden, 2);
        EXPECT_FALSE(Visible(0, 0));
        EXPECT_TRUE(Visible(0, 1));
        EXPECT_EQ(probe.UIUpdates.back(), 3);
    }

    TEST_F(ScreenSwitchTest, RequestingTheActiveScreenShowsItAgainAndTouchesNoHiddenOne)
    {
        // Play is created and then hidden by the next request, which leaves a hidden screen beside
        // the active one.
        Request(0, 1);
        Request(0, 0);
        Frame();
        int shown = 0;
        int hiddenAgain = 0;
        Find(0, 0)->Screen->OnShow().Add([&] { ++shown; });
        Find(0, 1)->Screen->OnHide().Add([&] { ++hiddenAgain; });

        Request(0, 0);
        Frame();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hiddenAgain, 0);
        EXPECT_TRUE(Visible(0, 0));
    }

    TEST_F(ScreenSwitchTest, TheRequestEntityIsDestroyedWhateverElseItHolds)
    {
        struct Extra
        {
            int Value = 0;
        };
        // Built by hand to carry a second component: removing the tag alone would leave the entity
        // alive with Extra on it.
        const Ecs::Entity request = World().NewEntity();
        request.Get<ShowScreenTag>() = {0, 1};
        request.Get<Extra>().Value = 3;
        Frame();
        EXPECT_FALSE(request.IsAlive());
        EXPECT_TRUE(Visible(0, 1));
    }

    TEST_F(ScreenSwitchTest, AScreenMissingFromTheCatalogueIsLoggedAndNothingIsCreated)
    {
        Engine::ScopedLogCapture log;
        Request(0, 7);
        Frame();
        EXPECT_EQ(ScreenCount(), 0);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no screen template for layer 0, ID 7"));
        // A request that fails still raises its UIUpdate.
        EXPECT_EQ(probe.UIUpdates.back(), 1);
        EXPECT_TRUE(uiRoot.GetTransform().Children().empty());
    }
}
