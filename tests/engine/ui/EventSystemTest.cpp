// Pointer routing: topmost element, what lets the pointer through, bubbling, the scene
// fallback, and what makes a click.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Gets hooks but is no handler: the event passes it by on the way up.
        struct PassiveRecorder : Component
        {
            int Downs = 0;
            // The hook is a virtual of Component, so it can be overridden without PointerHandler.
            // Deriving from PointerHandler is what makes an object a stop for the event.
            void OnPointerDown(const PointerEventData&) override { ++Downs; }
        };

        // Unlike the recorder above, this one counts as a handler, so a press on its object stops
        // there and destroys it in the middle of the dispatch.
        struct SelfDestroyer : Component, PointerHandler
        {
            void OnPointerDown(const PointerEventData&) override { Destroy(Owner().Self()); }
        };

        class EventSystemTest : public UiTest
        {
        protected:
            EventSystemTest() : events(input) {}

            // Takes two frames, one for the press and one for the release.
            void Tap(glm::vec2 at) { PressAndRelease(at, at); }
            void PressAndRelease(glm::vec2 down, glm::vec2 up)
            {
                Press(down);
                Release(up);
            }
            void Press(glm::vec2 at)
            {
                input->Press(at);
                Frame();
            }
            void Release(glm::vec2 at)
            {
                input->Release(at);
                Frame();
            }
            void Frame()
            {
                // BeginFrame has to come first: it makes the input given since the last frame
                // current, and Process then routes it. Tests that need several events in one frame
                // call the input directly and then Frame once.
                input->BeginFrame();
                events.Process();
            }
            // Makes the component's object a handler and returns the recorder, through which the
            // test reads counts and the last event.
            PointerRecorder& Handler(Component& c) { return c.Owner().AddComponent<PointerRecorder>(); }

            // Must stay declared before events: members are initialised in declaration order, and
            // the constructor passes this pointer to the event system.
            std::shared_ptr<Input> input = std::make_shared<Input>();
            EventSystem events;
        };

        const glm::vec2 Centre{540.0f, 960.0f};
    }

    // All three are centred on the same point, with half sizes of 200, 100 and 25. The offsets of
    // 80 and 150 therefore each leave one more of them behind.
    TEST_F(EventSystemTest, LaterSiblingAndChildAreAboveEarlierOnes)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        auto& back = Handler(MakeImageAt(canvas, "Back", Centre, {400, 400}));
        auto& front = Handler(MakeImageAt(canvas, "Front", Centre, {200, 200}));
        auto& child = Handler(MakeImageAt(front.Owner(), "Child", {100, 100}, {50, 50}));  // centred on Front

        Tap(Centre);
        EXPECT_EQ(child.Clicks, 1);
        // Only the topmost element gets the event; neither the parent nor the sibling underneath
        // hears of the press.
        EXPECT_EQ(front.Downs + back.Downs, 0);

        Tap(Centre + glm::vec2(80, 0));  // on Front, off Child
        EXPECT_EQ(front.Clicks, 1);
        Tap(Centre + glm::vec2(150, 0));  // only Back
        EXPECT_EQ(back.Clicks, 1);
        EXPECT_TRUE(back.Last.OverUI);
        EXPECT_EQ(back.Last.Hit, back.Owner().Self());
    }

    TEST_F(EventSystemTest, HigherSortingOrderWinsWhateverTheEnableOrder)
    {
        // The winning canvas is enabled first, so enable order alone would favour the other one.
        GameObject& top = MakeCanvas("Top", 10);
        GameObject& low = MakeCanvas("Low", 0);
        auto& onTop = Handler(MakeImageAt(top, "A", Centre, {100, 100}));
        auto& onLow = Handler(MakeImageAt(low, "B", Centre, {100, 100}));
        Tap(Centre);
        EXPECT_EQ(onTop.Clicks, 1);
        EXPECT_EQ(onLow.Downs, 0);
    }

    TEST_F(EventSystemTest, EqualSortingOrderGoesToTheCanvasEnabledLater)
    {
        auto& first = Handler(MakeImageAt(MakeCanvas("First"), "A", Centre, {100, 100}));
        // The later canvas of two equals is drawn on top, so it must get the pointer as well.
        auto& second = Handler(MakeImageAt(MakeCanvas("Second"), "B", Centre, {100, 100}));
        Tap(Centre);
        EXPECT_EQ(second.Clicks, 1);
        EXPECT_EQ(first.Downs, 0);
    }

    // Each way of letting the pointer through reaches the element below on another canvas.
    TEST_F(EventSystemTest, PointerPassesWhatDoesNotTakeHits)
    {
        struct PassCase
        {
            const char* Name;
            std::function<void(GameObject& canvas, Image& image)> Apply;
        };
        const PassCase cases[] = {
            {"RaycasterDisabled", [](GameObject& c, Image&) { c.GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
            {"RaycasterMissing", [](GameObject& c, Image&) { c.DestroyComponent(*c.GetComponent<GraphicRaycaster>()); }},
            {"CanvasDisabled", [](GameObject& c, Image&) { c.GetComponent<Canvas>()->SetEnabled(false); }},
            {"NotRaycastTarget", [](GameObject&, Image& i) { i.RaycastTarget = false; }},
            {"ImageDisabled", [](GameObject&, Image& i) { i.SetEnabled(false); }},
            {"ObjectInactive", [](GameObject&, Image& i) { i.Owner().SetActive(false); }},
            {"GroupNotBlocking", [](GameObject& c, Image&) { c.AddComponent<CanvasGroup>().BlocksRaycasts = false; }},
            {"WorldSpaceCanvas", [](GameObject& c, Image&) { c.GetComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace; }},
        };
        for (const PassCase& c : cases)
        {
            // Names the row in any failure, as all rows share the checks below.
            SCOPED_TRACE(c.Name);
            GameObject& lowCanvas = MakeCanvas("Low", 0);
            GameObject& topCanvas = MakeCanvas("Top", 1);
            auto& below = Handler(MakeImageAt(lowCanvas, "Below", Centre, {100, 100}));
            Image& image = MakeImageAt(topCanvas, "Above", Centre, {100, 100});
            auto& above = Handler(image);
            // Before this change the upper image would take the tap, since its canvas has the
            // higher order. Each row removes just one condition for being hit.
            c.Apply(topCanvas, image);
            Tap(Centre);
            EXPECT_EQ(below.Clicks, 1);
            EXPECT_EQ(above.Downs, 0);
            // Leaves each row with only its own two canvases.
            scene.DestroyAll();
        }
    }

    TEST_F(EventSystemTest, EventBubblesToTheNearestParentWithAHandler)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        Image& buttonImage = MakeImageAt(canvas, "Button", Centre, {300, 100});
        auto& handler = Handler(buttonImage);
        // The position is relative to the button, whose size is 300 x 100, so the label is centred
        // on it and is what the tap hits.
        Image& label = MakeImageAt(buttonImage.Owner(), "Label", {150, 50}, {200, 60});
        auto& passive = label.Owner().AddComponent<PassiveRecorder>();

        Tap(Centre);
        EXPECT_EQ(handler.Downs, 1);
        EXPECT_EQ(handler.Clicks, 1);
        // The hook on the label was not called although the label was hit: with no handler there,
        // the event moves up to the button's object.
        EXPECT_EQ(passive.Downs, 0);
        EXPECT_EQ(handler.Last.Hit, label.Owner().Self());  // what was hit, not who handled it
    }

    TEST_F(EventSystemTest, EveryEnabledComponentOfTheHandlerObjectGetsTheHook)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        Image& image = MakeImageAt(canvas, "Button", Centre, {100, 100});
        // This recorder makes the object a handler. Once the object is chosen, the plain recorders
        // on it get the hook too, except the disabled one.
        Handler(image);
        auto& extra = image.Owner().AddComponent<PassiveRecorder>();
        auto& disabled = image.Owner().AddComponent<PassiveRecorder>();
        disabled.SetEnabled(false);
        Press(Centre);
        EXPECT_EQ(extra.Downs, 1);
        EXPECT_EQ(disabled.Downs, 0);
    }

    TEST_F(EventSystemTest, UIHitWithoutHandlerBlocksTheScene)
    {
        GameObject& sceneObject = scene.CreateObject("Prop");
        auto& prop = sceneObject.AddComponent<PointerRecorder>();
        // Reports the prop for any point, so only the panel can keep a tap away from it.
        events.SetSceneRaycast([&](glm::vec2) { return sceneObject.Self(); });
        MakeImageAt(MakeCanvas("Canvas"), "Panel", Centre, {100, 100});

        Tap(Centre);
        // The panel has no handler, but being hit is enough to stop the search before the scene is
        // asked.
        EXPECT_EQ(prop.Downs, 0);
        Tap(Centre + glm::vec2(200, 0));  // beside the panel
        EXPECT_EQ(prop.Downs, 1);
        EXPECT_EQ(prop.Clicks, 1);
        EXPECT_FALSE(prop.Last.OverUI);
    }

    TEST_F(EventSystemTest, SceneRayHitBubblesUpTheSceneObjects)
    {
        GameObject& unit = scene.CreateObject("Unit");
        auto& listener = unit.AddComponent<PointerRecorder>();
        GameObject& body = unit.CreateChild("Body");
        // Starts at a value the press does not use, so the check shows that the callback was
        // called and got the pointer position unchanged.
        glm::vec2 asked{-1.0f};
        events.SetSceneRaycast([&](glm::vec2 p) {
            asked = p;
            return body.Self();
        });
        Press({12.0f, 34.0f});
        EXPECT_EQ(asked, glm::vec2(12.0f, 34.0f));
        // There is no canvas here, so the scene is asked. The body has no handler, and the press
        // climbs to its parent just as it does among UI elements.
        EXPECT_EQ(listener.Downs, 1);
        EXPECT_EQ(listener.Last.Hit, body.Self());
    }

    // A covers x from 200 to 400 and B from 700 to 900, so the release points are on B, on nothing
    // and back on A.
    TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandler)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        auto& a = Handler(MakeImageAt(canvas, "A", {300, 960}, {200, 200}));
        auto& b = Handler(MakeImageAt(canvas, "B", {800, 960}, {200, 200}));

        PressAndRelease({300, 960}, {800, 960});
        EXPECT_EQ(a.Downs, 1);
        EXPECT_EQ(a.Clicks + b.Clicks, 0);

        PressAndRelease({300, 960}, {540, 300});  // released over nothing
        EXPECT_EQ(a.Clicks, 0);

        Press({300, 960});
        // Gets its own frame, so the pointer really is over B for one Process before it returns.
        input->Move({800, 960});
        Frame();
        input->Move({320, 950});  // dragged out and back before the release
        Frame();
        Release({320, 950});
        // Only the handlers at press and release count, not the path between them. The press
        // position stays at the first point although the release came at (320, 950).
        EXPECT_EQ(a.Clicks, 1);
        EXPECT_EQ(a.Last.PressTarget, a.Owner().Self());
        EXPECT_EQ(a.Last.PressPosition, glm::vec2(300, 960));
        EXPECT_EQ(b.Downs + b.Clicks, 0);
    }

    TEST_F(EventSystemTest, PressAndReleaseInOneFrameIsAPressAndAClick)
    {
        auto& a = Handler(MakeImageAt(MakeCanvas("Canvas"), "A", Centre, {200, 200}));
        input->Press(Centre);
        input->Release(Centre);
        Frame();
        EXPECT_EQ(a.Downs, 1);
        EXPECT_EQ(a.Clicks, 1);
        // A further frame without input must add nothing: each press and release is used up once.
        Frame();
        EXPECT_EQ(a.Downs, 1);
        EXPECT_EQ(a.Clicks, 1);
    }

    TEST_F(EventSystemTest, ReleaseThenPressInOneFrameClicksTheOldPressFirst)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        auto& a = Handler(MakeImageAt(canvas, "A", {300, 960}, {200, 200}));
        auto& b = Handler(MakeImageAt(canvas, "B", {800, 960}, {200, 200}));
        Press({300, 960});
        // The opposite order to the test above, also within one frame. The release has to be
        // matched with the press from the earlier frame before the new press replaces the press
        // target.
        input->Release({300, 960});
        input->Press({800, 960});
        Frame();
        EXPECT_EQ(a.Clicks, 1);
        EXPECT_EQ(b.Downs, 1);
        // B has been pressed but not released, so it holds the press target and has no click yet.
        EXPECT_EQ(b.Clicks, 0);
        EXPECT_EQ(events.PressTarget(), b.Owner().Self());
    }

    TEST_F(EventSystemTest, ButtonRunsOnClickOnlyWhenInteractable)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        Handler(MakeImageAt(canvas, "Below", Centre, {400, 400}));
        Image& image = MakeImageAt(canvas, "Button", Centre, {200, 200});
        auto& button = image.Owner().AddComponent<Button>();
        int clicks = 0;
        button.OnClick.Add([&] { ++clicks; });

        Press(Centre);
        EXPECT_TRUE(button.IsPressed());
        EXPECT_EQ(clicks, 0);  // a press alone is no click
        Release(Centre);
        EXPECT_FALSE(button.IsPressed());
        EXPECT_EQ(clicks, 1);

        // The button's own switch is tested first and the group's after it.
        button.Interactable = false;
        Tap(Centre);
        EXPECT_EQ(clicks, 1);

        // Switched back on, so that only the group can stop the next click.
        button.Interactable = true;
        // The group sits on the canvas and still reaches the button: being interactable depends on
        // the parents too.
        canvas.AddComponent<CanvasGroup>().Interactable = false;
        Tap(Centre);
        EXPECT_EQ(clicks, 1);
    }

    TEST_F(EventSystemTest, NonInteractableButtonStillBlocksWhatIsBelow)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        auto& below = Handler(MakeImageAt(canvas, "Below", Centre, {400, 400}));
        MakeImageAt(canvas, "Button", Centre, {200, 200}).Owner().AddComponent<Button>().Interactable = false;
        Tap(Centre);
        // Not interactable means no click, but the button's image is still hit and keeps the press
        // from the larger image under it.
        EXPECT_EQ(below.Downs, 0);
    }

    TEST_F(EventSystemTest, HandlerDestroyingItsObjectOnPressGetsNoClick)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        Image& image = MakeImageAt(canvas, "Once", Centre, {200, 200});
        image.Owner().AddComponent<SelfDestroyer>();
        image.Owner().AddComponent<PassiveRecorder>();  // comes after the destroyer: skipped
        Tap(Centre);
        EXPECT_EQ(canvas.GetTransform().Children().size(), 0u);
        // With its object gone, the press target is empty when the release arrives, so there is
        // nothing left to match for a click.
        EXPECT_FALSE(events.PressTarget());
    }
}
