// The authored loading view: shown at start, its hide animation ends by deactivating it,
// showing it again plays the show animation and resets its progress bar.
#include "levels/LevelTestWorld.h"
#include "scenario/WholeGameTypes.h"

#include "engine/anim/Animators.h"

namespace LevelTest
{
    namespace
    {
        void Animate(float seconds)
        {
            for (float t = 0.0f; t < seconds; t += Frame)
                Engine::Animators::Step(Frame, Frame);
        }

        TEST(AnimatedLevelLoadingView, HidesThroughItsAnimationAndShowsAgainFromAnEmptyBar)
        {
            auto w = LevelWorld::Game(RegisterWholeGameTypes);
            Engine::ScopedLogCapture log;
            const auto object = w->Assets().Instantiate(w->Assets().LoadTemplate("templates/ui/level_loading_view.json"),
                                                        w->Scenes.ActiveScene());
            ASSERT_TRUE(object);
            auto* view = object->GetComponent<LS::AnimatedLevelLoadingView>();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->_animator && view->_progress && view->_hasProgressView);
            EXPECT_TRUE(log.Records().empty()) << log.Records().front().Message;

            // Counted as shown from the start: Show only re-enables and empties the bar.
            view->RecordProgress(0.6f);
            EXPECT_FLOAT_EQ(view->_progress->Value(), 0.6f);
            view->Show();
            EXPECT_TRUE(object->ActiveSelf());
            EXPECT_EQ(view->_progress->Value(), 0.0f);
            EXPECT_FALSE(view->_animator->GetCurrentStateInfo().IsName("Hide"));

            view->Hide();
            EXPECT_TRUE(view->_animator->GetCurrentStateInfo().IsName("Hide"));
            EXPECT_TRUE(object->ActiveSelf());  // until the animation is over
            Animate(0.1f);
            EXPECT_TRUE(object->ActiveSelf());
            Animate(0.3f);
            EXPECT_FALSE(object->ActiveSelf());

            view->Show();
            EXPECT_TRUE(object->ActiveSelf());
            EXPECT_TRUE(view->_animator->GetCurrentStateInfo().IsName("Show"));
            Animate(0.3f);
            EXPECT_TRUE(object->ActiveSelf());
            EXPECT_FLOAT_EQ(object->GetTransform().LocalScale.y, 1.0f);
        }
    }
}
