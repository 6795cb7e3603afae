// Screen tap signals frame by frame: one down and one up per gesture, one hold while down,
// and the pointer listener's press signal on a bound entity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"
#include "input/InputTypes.h"
#include "input/taps/TapSignals.h"
#include "input/taps/TapTrackerSystem.h"
#include "input/taps/UPointerListener.h"
#include "input/taps/UserInputSystems.h"
#include "support/Pipeline.h"
#include "view/hub/ViewElement.h"

using namespace Modules::UserInput;

namespace
{
    struct TapTest : ::testing::Test
    {
        TapTest()
        {
            Engine::Input::SetCurrent(input);
            pipeline.Add<TapTrackerSystem>();
            pipeline.Init();
        }
        ~TapTest() override { Engine::Input::SetCurrent(nullptr); }

        // Plays one frame: "P" press, "R" release, "M" move, in that order; "" no event; "C"
        // a UI element claims the gesture once the frame has latched (as a menu button does).
        void Frame(const std::string& events)
        {
            // The claim is held back until BeginFrame has latched the events and is made before
            // the tracker runs, so the place of C in the string makes no difference. Any character
            // other than P, R and C counts as a move.
            bool claim = false;
            for (char e : events)
            {
                if (e == 'P')
                    input->Press({10, 10});
                else if (e == 'R')
                    input->Release({10, 10});
                else if (e == 'C')
                    claim = true;
                else
                    input->Move({20, 20});
            }
            input->BeginFrame();
            if (claim)
                input->Claim();
            pipeline.Step();
        }
        template <typename T>
        Ecs::Filter<Ecs::Inc<T>>& Signals()
        {
            return pipeline.World.GetFilter<Ecs::Filter<Ecs::Inc<T>>>();
        }

        std::shared_ptr<Engine::Input> input = std::make_shared<Engine::Input>();
        TestSupport::Pipeline pipeline;
    };

    // Signal counts expected right after the frame's step.
    struct Expect
    {
        const char* Events;
        int Down;
        int Hold;
        int Up;
    };
    struct Script
    {
        const char* Name;
        std::vector<Expect> Frames;
    };
}

TEST_F(TapTest, SignalsFollowTheButtonFrameByFrame)
{
    // Down and up mark the frame of the event, while hold needs the button still down after the
    // frame's events: PR gives a down and an up but no hold, and RP ends one gesture and begins
    // another. In the fourth script the first frame's down signal is still there when P comes, so
    // no second one is made, though the hold starts. A claim silences the gesture through its
    // release; the next press is reported again.
    const Script scripts[] = {
        {"press, hold, release", {{"P", 1, 1, 0}, {"", 0, 1, 0}, {"M", 0, 1, 0}, {"R", 0, 0, 1}, {"", 0, 0, 0}}},
        {"press and release in one frame", {{"PR", 1, 0, 1}, {"", 0, 0, 0}}},
        {"release and press again in one frame", {{"P", 1, 1, 0}, {"", 0, 1, 0}, {"RP", 1, 1, 1}, {"", 0, 1, 0}}},
        {"a press while last frame's down signal exists", {{"PR", 1, 0, 1}, {"P", 0, 1, 0}, {"", 0, 1, 0}}},
        {"no input", {{"", 0, 0, 0}, {"M", 0, 0, 0}}},
        {"a gesture the UI claims", {{"PC", 0, 0, 0}, {"M", 0, 0, 0}, {"R", 0, 0, 0}, {"P", 1, 1, 0}, {"R", 0, 0, 1}}},
        {"a tap the UI claims", {{"PRC", 0, 0, 0}, {"PR", 1, 0, 1}}},
    };
    for (const Script& script : scripts)
    {
        for (std::size_t i = 0; i < script.Frames.size(); ++i)
        {
            const Expect& e = script.Frames[i];
            Frame(e.Events);
            EXPECT_EQ(Signals<OnScreenTapDown>().Count(), e.Down) << script.Name << ", frame " << i;
            EXPECT_EQ(Signals<OnScreenHold>().Count(), e.Hold) << script.Name << ", frame " << i;
            EXPECT_EQ(Signals<OnScreenTapUp>().Count(), e.Up) << script.Name << ", frame " << i;
        }
        // Leave nothing for the next script.
        Frame("R");
        // The up signal outlives the step that made it, so one empty frame is needed for it to go.
        Frame("");
        // ASSERT, not EXPECT: entities left over would spoil the counts of the scripts after this
        // one.
        ASSERT_EQ(pipeline.World.LiveEntityCount(), 0) << script.Name;
    }
}

TEST_F(TapTest, TheHoldSignalIsOneEntityForTheWholeHoldAndSignalEntitiesHoldNothingElse)
{
    Frame("P");
    const Ecs::Entity hold = Signals<OnScreenHold>().GetEntity(0);
    const Ecs::Entity down = Signals<OnScreenTapDown>().GetEntity(0);
    EXPECT_NE(hold, down);
    // With no other component on it, a signal entity dies when its signal is removed, which the
    // IsAlive checks below rely on.
    EXPECT_EQ(pipeline.World.ComponentCount(hold), 1);
    for (int i = 0; i < 5; ++i)
        Frame("M");
    ASSERT_EQ(Signals<OnScreenHold>().Count(), 1);
    EXPECT_EQ(Signals<OnScreenHold>().GetEntity(0), hold);
    EXPECT_FALSE(down.IsAlive());
    Frame("R");
    Frame("");
    EXPECT_FALSE(hold.IsAlive());
    EXPECT_EQ(pipeline.World.LiveEntityCount(), 0);
}

TEST(UPointerListener, PressesInOneFrameLeaveOnePointerDownThatEndsWithThePipeline)
{
    Engine::AssetDatabase assets;
    RegisterInputTypes(assets.Types());
    auto provider = assets.LoadConfig<UserInputSystems>("configs/input/UserInputSystems.json");
    ASSERT_NE(provider, nullptr);

    Ecs::World world;
    Ecs::Systems systems(world);
    Ecs::Systems endFrame(world, "EndFrame");
    // GetSystems also puts the PointerDown clean-up into the end-frame systems passed in; the test
    // later runs that list alone.
    auto group = provider->GetSystems(world, endFrame, systems);
    EXPECT_EQ(group->Name(), "UserInputSystems");
    ASSERT_EQ(group->Members().size(), 1u);
    EXPECT_NE(dynamic_cast<TapTrackerSystem*>(group->Members()[0].get()), nullptr);

    Engine::Scene scene("pointer");
    Engine::GameObject& object = scene.CreateObject("Prop");
    auto& element = object.AddComponent<Modules::ViewHub::ViewElement>();
    auto& listener = object.AddComponent<UPointerListener>();
    // The component list is filled by hand and has to be ready before Spawn, which goes through it
    // to bind the listener to the entity.
    element._components = {Engine::PtrOf<Modules::ViewHub::ViewComponent>(&listener)};
    const Ecs::Entity entity = world.NewEntity();
    element.Spawn(entity, world);
    EXPECT_EQ(listener.BoundEntity(), entity);

    listener.OnPointerDown(Engine::PointerEventData{});
    // Both presses write to the same bound entity, and an entity holds one PointerDown at most, so
    // the second adds nothing to the count.
    listener.OnPointerDown(Engine::PointerEventData{});
    auto& downs = world.GetFilter<Ecs::Filter<Ecs::Inc<PointerDown>>>();
    ASSERT_EQ(downs.Count(), 1);
    EXPECT_EQ(downs.GetEntity(0), entity);
    endFrame.Run();
    EXPECT_TRUE(downs.IsEmpty());
    // Unlike the tap signals' own entities, this one has another component left when PointerDown
    // goes, so it survives.
    EXPECT_TRUE(entity.IsAlive()) << "the entity keeps its view";
}
