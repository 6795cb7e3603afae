// Screen buttons driven by pointer input through the UI event system: screen requests on
// click, play started on press, state transitions on click, and the world-acting base.
#include "engine/core/Log.h"
#include "flow/states/GameStates.h"
#include "ui/buttons/StateTransitionButton.h"
#include "ui/elements/ShowScreenButton.h"
#include "ui/elements/WordEventButton.h"

#include "UiCoreFixture.h"

using namespace UICoreECS;
using Modules::Vardok::UI::SceneComponents::StateTransitionButton;
namespace States = Modules::EventGroup;

namespace UiTesting
{
    namespace
    {
        // Layer 1: a bar on a canvas of its own (above every layer-0 screen) whose button at
        // (200, 200) asks for screen 1 of layer 0.
        const char* BarJson = R"({"name": "Bar",
            "components": [{"type": "RectTransform", "SizeDelta": [0, 0]}, {"type": "Canvas", "SortingOrder": 5},
                           {"type": "GraphicRaycaster"}, {"type": "ECSUIScreen", "_extensions": ["Go"]}],
            "children": [{"name": "Go", "components": [
                {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "AnchoredPosition": [200, 200], "SizeDelta": [200, 200]},
                {"type": "Image"}, {"type": "Button"},
                {"type": "ShowScreenButton", "_button": "Go", "_targetID": 1, "_targetLayer": 0}]}]})";
        // Layer 0, ID 1: the whole screen is the tap-to-start area.
        const char* StartJson = R"({"name": "Start",
            "components": [{"type": "RectTransform", "SizeDelta": [0, 0]}, {"type": "Image", "Tint": "#00000000"},
                           {"type": "TTSButton"}, {"type": "ECSUIScreen", "_extensions": [""]}]})";
        // Layer 0, ID 2: a restart button at (800, 200).
        const char* EndJson = R"({"name": "End",
            "components": [{"type": "RectTransform", "SizeDelta": [0, 0]}, {"type": "ECSUIScreen", "_extensions": ["Restart"]}],
            "children": [{"name": "Restart", "components": [
                {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "AnchoredPosition": [800, 200], "SizeDelta": [200, 200]},
                {"type": "Image"}, {"type": "Button"}, {"type": "StateTransitionButton", "_state": 4}]}]})";

        // Drives authored screens with pointer input and counts the entities that the buttons
        // leave in the world. The bar sits on layer 1 and the start and end screens on layer 0, so
        // a click can open one screen from another. Input takes effect when a frame runs, which is
        // why presses and releases are each followed by Frame. The tests after the fixture's own
        // need no pointer: they build a button in a bare scene and call Do or Click directly.
        class ScreenButtonsTest : public UiCoreTest
        {
        protected:
            ScreenButtonsTest()
            {
                // The arguments are layer, ID and JSON, so the bar is screen 0 of layer 1. Screens
                // are added before Start.
                AddScreen(1, 0, BarJson);
                AddScreen(0, 1, StartJson);
                AddScreen(0, 2, EndJson);
                Start();
            }
            // Counts the entities that carry the component now, not those added in the last frame.
            // State entities stay in this world, so a second press takes the count from 1 to 2.
            template <typename State>
            int Count()
            {
                return World().GetFilter<Ecs::Filter<Ecs::Inc<State>>>().Count();
            }
        };

        // Records what its Do sees.
        class WorldProbeButton final : public WordEventButton
        {
        public:
            // SeenWorld stays null until this runs, so the test can tell a call that never came
            // from one with the wrong world.
            void Do() override
            {
                SeenWorld = _world.Get();
                SeenScreen = _screen;
            }
            Ecs::World* SeenWorld = nullptr;
            Ecs::Entity SeenScreen;
        };
    }

    TEST_F(ScreenButtonsTest, TwoClicksOfAShowScreenButtonMakeTwoRequestsForOneScreen)
    {
        Request(1, 0);
        Frame();
        // Lands on the bar's button, which asks for screen 1 of layer 0. The bar stays open, so
        // two screens are now up.
        Click({200, 200});
        EXPECT_TRUE(Visible(0, 1));
        EXPECT_EQ(ScreenCount(), 2);
        EXPECT_EQ(Count<States::GamePlayState>(), 0) << "the bar is above the start screen";

        const std::size_t before = probe.UIUpdates.size();
        // The start screen now covers this point too, but the bar's canvas has the higher sorting
        // order and still takes the click.
        Click({200, 200});
        EXPECT_EQ(ScreenCount(), 2);
        EXPECT_TRUE(Visible(0, 1));
        // The last entry is 1 here, against 0 in the next test where the click does nothing: the
        // repeated request was made although no screen was added.
        EXPECT_EQ(probe.UIUpdates.back(), 1);
        EXPECT_EQ(probe.UIUpdates.size(), before + 2);
    }

    TEST_F(ScreenButtonsTest, AShowScreenButtonNeverInitialisedDoesNothing)
    {
        // Instantiated straight under the UI root instead of through a screen request, so nothing
        // calls Init on its button.
        Engine::Ptr<Engine::GameObject> bar = assets.Instantiate(layer1->GetScreen(0), uiRoot.GetTransform());
        // Without a bar the click would hit nothing and the test would pass for the wrong reason.
        ASSERT_TRUE(bar);
        Frame();
        Click({200, 200});
        EXPECT_EQ(ScreenCount(), 0);
        EXPECT_EQ(probe.UIUpdates.back(), 0);
    }

    TEST_F(ScreenButtonsTest, TheStartScreenEntersPlayOnEveryPressEvenWhenReleasedElsewhere)
    {
        Request(0, 1);
        Frame();
        input->Press({540, 960});
        Frame();
        EXPECT_EQ(Count<States::GamePlayState>(), 1);
        EXPECT_EQ(Count<States::StateEnter>(), 1);
        // Moves far from the press point before the release. The state was already entered on the
        // press, and the release must neither undo it nor enter it again.
        input->Move({1070, 1900});
        Frame();
        input->Release({1070, 1900});
        Frame();
        EXPECT_EQ(Count<States::GamePlayState>(), 1);
        Click({540, 960});
        EXPECT_EQ(Count<States::GamePlayState>(), 2);
    }

    TEST_F(ScreenButtonsTest, AStateTransitionButtonActsOnClickNotOnPress)
    {
        Request(0, 2);
        Frame();
        input->Press({800, 200});
        Frame();
        EXPECT_EQ(Count<States::RestartRoundState>(), 0);
        input->Release({800, 200});
        // Press and release on the same point make the click. The button's authored state 4 is the
        // restart state.
        Frame();
        EXPECT_EQ(Count<States::RestartRoundState>(), 1);
        // One entity carries both the specific state and the general GameState.
        EXPECT_EQ(Count<States::GameState>(), 1);
    }

    TEST(StateTransitionButton, EachAuthoredStateEntersItsStateAndOthersNothing)
    {
        struct Case
        {
            int State;
            bool (*Entered)(Ecs::World&);
        };
        // Makes a check for one state. The tag argument only supplies its type; the inner lambda
        // captures nothing, so it converts to the plain function pointer in Case. All three
        // components must sit on the same entity.
        auto entered = [](auto tag) {
            return [](Ecs::World& w) {
                return w.GetFilter<Ecs::Filter<Ecs::Inc<decltype(tag), States::GameState, States::StateEnter>>>().Count() == 1;
            };
        };
        // State 9 matches no authored state, so the only live entity must be the screen entity
        // made for Init.
        const Case cases[] = {
            {0, entered(States::NextLevelState{})},     {1, entered(States::GamePlayState{})},
            {2, entered(States::RoundCompletedState{})}, {3, entered(States::RoundFailedState{})},
            {4, entered(States::RestartRoundState{})},   {9, [](Ecs::World& w) { return w.LiveEntityCount() == 1; }},
        };
        Engine::ScopedLogCapture log;  // no Button on the object: a warning, and Do is called directly
        for (const Case& c : cases)
        {
            // A new world for each case, so entities from the previous state cannot enter the
            // count. It is declared before the scene and therefore outlives it.
            Ecs::World world;
            Engine::Scene scene("buttons");
            auto& button = scene.CreateObject("Go").AddComponent<StateTransitionButton>();
            button._state = static_cast<StateTransitionButton::States>(c.State);
            // Without a world from Init there is nowhere to put a state, and Do must simply
            // return.
            button.Do();
            EXPECT_EQ(world.LiveEntityCount(), 0) << "before Init, state " << c.State;
            button.Init(world, world.NewEntity());
            button.Do();
            EXPECT_TRUE(c.Entered(world)) << "state " << c.State;
        }
    }

    TEST(WordEventButton, AClickRunsDoWithTheWorldAndScreenGivenToInit)
    {
        Ecs::World world;
        Engine::Scene scene("buttons");
        Engine::GameObject& object = scene.CreateObject("Go");
        // The Button must be on the object before Init, where the event button looks for it.
        auto& button = object.AddComponent<Engine::Button>();
        auto& probe = object.AddComponent<WorldProbeButton>();
        const Ecs::Entity screen = world.NewEntity();
        probe.Init(world, screen);
        button.Click();
        EXPECT_EQ(probe.SeenWorld, &world);
        EXPECT_EQ(probe.SeenScreen, screen);
    }
}
