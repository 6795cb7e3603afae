// Animation events: delivered once per pass at the step that reaches them, to the
// listeners of their name, and safe against handlers that change or destroy the animator.
#include <map>
#include <vector>

#include "AnimFixture.h"

namespace
{
    using namespace AnimTest;
    using Engine::Animator;

    // Checks when animation events fire and who receives them, by numbering the frames and
    // recording the number inside the listeners. Listen attaches the recorders to an animator, and
    // Run then steps the registry in frames of 0.125 s, a value floats hold exactly, so an event
    // time falls exactly on a frame. Fired and Order are filled from inside the step and compared
    // afterwards. The Beat events are authored in reverse time order, so a correct firing order
    // cannot come from the order in the JSON.
    const char* const EventController = R"({"type": "AnimatorController",
      "clips": [
        {"name": "Beat", "length": 1, "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}],
         "events": [{"time": 1, "name": "End"}, {"time": 0.25, "name": "Quarter"}, {"time": 0, "name": "Begin"}]},
        {"name": "Shot", "length": 0.5, "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}],
         "events": [{"time": 0.5, "name": "Done"}]}
      ],
      "states": [{"name": "Loop", "clip": "Beat"}, {"name": "Once", "clip": "Shot", "loop": false}]})";

    class AnimationEventTest : public AnimFixture
    {
    protected:
        // Records, per event name, the frames it fired in; 0.125 s frames are exact.
        void Listen(Animator& animator, std::initializer_list<const char*> names)
        {
            for (const char* name : names)
                animator.AddEventListener(name,
                                          [this, name]
                                          {
                                              Fired[name].push_back(FrameNumber);
                                              Order.push_back(name);
                                          });
        }
        void Run(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                // Counted up before the step, so a handler running inside it records the frame in
                // progress, starting at 1.
                ++FrameNumber;
                Step(1, 1.0f, 0.125f);
            }
        }

        std::map<std::string, std::vector<int>> Fired;
        std::vector<std::string> Order;
        int FrameNumber = 0;
    };

    TEST_F(AnimationEventTest, FireOncePerLoopInTheFrameThatReachesThem)
    {
        Animator& animator = MakeUnit(Load(EventController));
        Listen(animator, {"Begin", "Quarter", "End"});
        // Seventeen frames reach 2.125 s: two full passes and the start of a third. The third
        // Quarter would need 2.25 s, which is frame 18.
        Run(17);
        EXPECT_EQ(Fired["Begin"], (std::vector<int>{1, 8, 16}));
        // 0.25 s is frame 2, and 1.25 s, the same point of the second pass, is frame 10.
        EXPECT_EQ(Fired["Quarter"], (std::vector<int>{2, 10}));
        EXPECT_EQ(Fired["End"], (std::vector<int>{8, 16}));
        // At the loop boundary the end of one pass comes before the start of the next.
        EXPECT_EQ(Order, (std::vector<std::string>{"Begin", "Quarter", "End", "Begin", "Quarter", "End", "Begin"}));
    }

    TEST_F(AnimationEventTest, AnEventAtTheEndOfAOneShotClipFiresOnce)
    {
        Animator& animator = MakeUnit(Load(EventController));
        Listen(animator, {"Done"});
        animator.Play("Once");
        // The 0.5 s clip ends in frame 4. The six frames after that show that an animator resting
        // at the end does not fire the event again.
        Run(10);
        EXPECT_EQ(Fired["Done"], (std::vector<int>{4}));
    }

    TEST_F(AnimationEventTest, ListenersOfDestroyedOwnersOrRemovedOnesAreNotCalled)
    {
        Animator& animator = MakeUnit(Load(EventController));
        Engine::GameObject& listener = World.CreateObject("Listener");
        int owned = 0;
        int removed = 0;
        int kept = 0;
        // The last argument ties this listener to an object's life, so no id has to be kept to
        // remove it.
        animator.AddEventListener(
            "Quarter", [&] { ++owned; }, &listener);
        const int id = animator.AddEventListener("Quarter", [&] { ++removed; });
        animator.AddEventListener("Quarter", [&] { ++kept; });
        Run(2);
        Engine::Destroy(listener.Self());
        animator.RemoveEventListener(id);
        // Frames 3 to 10 contain one more Quarter, at 1.25 s. Just the listener without an owner
        // or a removal hears it, which takes kept from 1 to 2.
        Run(8);
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(kept, 2);
    }

    TEST_F(AnimationEventTest, AHandlerThatPlaysAnotherStateEndsTheOldStatesEvents)
    {
        Animator& animator = MakeUnit(Load(EventController));
        Listen(animator, {"Begin"});
        animator.AddEventListener("End", [&] { animator.Play("Once"); });
        // In frame 8 End and the next pass's Begin are both due. End comes first and its handler
        // leaves the state, so that Begin is dropped and Fired holds frame 1 alone.
        Run(8);
        EXPECT_EQ(Fired["Begin"], (std::vector<int>{1}));
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Once"));
    }

    TEST_F(AnimationEventTest, AHandlerMayDestroyTheAnimatedObject)
    {
        Animator& doomed = MakeUnit(Load(EventController), "Doomed");
        Animator& other = MakeUnit(Load(EventController), "Other");
        // Destroys the animator's own object from within its step, in frame 2. Both the event
        // delivery and the registry's loop have to survive that.
        doomed.AddEventListener("Quarter", [&] { Engine::Destroy(doomed.Owner().Self()); });
        Listen(other, {"Quarter"});
        Run(10);
        EXPECT_EQ(World.Find("Doomed"), nullptr);
        // The second unit still hears its events in the frame of the destruction and a pass later,
        // so the loop neither stopped nor skipped it.
        EXPECT_EQ(Fired["Quarter"], (std::vector<int>{2, 10}));
    }
}
