// The controller asset: authoring errors named by file and JSON path with the rest kept,
// clip references, and the shipped humanoid controller driving a rig.
#include "AnimFixture.h"
#include "engine/anim/AnimationClipRef.h"

namespace
{
    using namespace AnimTest;
    using Engine::Animator;
    using Engine::LogLevel;

    using AnimatorControllerTest = AnimFixture;

    // Loads controller JSON and checks what the loader logs, keeps and derives from it, then plays
    // the result to show that it works as a whole. The first tests use small controllers written
    // for one purpose, with faults placed at known array positions or with clip lengths left out.
    // The humanoid tests load the shipped asset through a database of their own and walk one rig
    // through its states in a fixed sequence, where later checks depend on the parameters and
    // listeners set earlier.
    TEST_F(AnimatorControllerTest, BadEntriesAreLoggedWithTheirPathAndLeftOut)
    {
        // The paths in the messages use the authored indices, so an entry that is left out does
        // not shift the ones after it: the empty key list is still reported as curve 1 although
        // curve 0 was rejected.
        auto controller = Load(R"({"type": "AnimatorController",
          "parameters": [{"name": "Go", "kind": "bool"}, {"name": "Go", "kind": "bool"}, {"name": "Odd", "kind": "int"}],
          "clips": [{"name": "Pose", "curves": [
                       {"path": "Body", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}]},
                       {"path": "Body", "property": "localScale", "keys": []},
                       {"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 3, 0]}]}]}],
          "states": [{"name": "A", "clip": "Pose"}, {"name": "B", "clip": "Nowhere"}, {"name": "C", "speed": -2}],
          "defaultState": "Z",
          "transitions": [{"from": "A", "to": "Q", "conditions": [{"parameter": "Go", "mode": "true"}]},
                          {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "greater"}]},
                          {"from": "A", "to": "B", "conditions": [{"parameter": "Nope", "mode": "true"}]},
                          {"from": "any", "to": "B"},
                          {"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "true"}]}]})");
        // Faulty entries do not fail the load, so a controller must come back; the lines below
        // also dereference it.
        ASSERT_TRUE(controller);
        const std::string file = controller->Path() + ": ";
        for (const std::string& expected :
             {file + "/parameters/1/name: a second parameter named \"Go\"",
              file + "/parameters/2/kind: expected \"bool\", \"float\" or \"trigger\"",
              file + "/clips/0/curves/0/property: expected \"localPosition\"",
              file + "/clips/0/curves/1/keys: expected at least one key", file + "/states/1/clip: unknown clip \"Nowhere\"",
              file + "/defaultState: unknown state \"Z\"", file + "/transitions/0/to: unknown state \"Q\"",
              file + "/transitions/1/conditions/0/mode: mode \"greater\" does not fit",
              file + "/transitions/2/conditions/0/parameter: unknown parameter \"Nope\"",
              file + "/transitions/3: an \"any\" transition needs"})
            EXPECT_TRUE(LogCapture.Contains(LogLevel::Error, expected)) << expected;
        // A negative speed is a warning and not an error: the state is kept, as the step into C
        // below confirms.
        EXPECT_TRUE(LogCapture.Contains(LogLevel::Warning, file + "/states/2/speed"));

        // What is left still plays: A keys Body, and A -> C is intact.
        Animator& animator = MakeUnit(controller);
        // The authored default "Z" does not exist, so the first state, A, is the one that plays.
        // The 3 comes from the one valid curve of its clip.
        Step(1);
        EXPECT_FLOAT_EQ(Part(animator, "Body").LocalPosition.y, 3.0f);
        // Go also appears in rejected transitions that stand earlier in the list. Arriving in C
        // shows that none of them was kept in a form that could win.
        animator.SetBool("Go", true);
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("C"));
    }

    TEST_F(AnimatorControllerTest, ClipLengthDefaultsToTheLastKeyOrEvent)
    {
        auto controller = Load(R"({"type": "AnimatorController",
          "clips": [{"name": "Keys", "curves": [{"path": "", "property": "localScale", "keys": [{"t": 0.7, "v": [1, 1, 1]}, {"t": 0.2, "v": [2, 2, 2]}]}]},
                    {"name": "Events", "events": [{"time": 1.5, "name": "Late"}]},
                    {"name": "Authored", "length": 3, "curves": [{"path": "", "property": "localScale", "keys": [{"t": 1, "v": [1, 1, 1]}]}]}],
          "states": [{"name": "S", "clip": "Keys"}]})");
        ASSERT_TRUE(controller);
        // The later key is authored first here, so the length must come from the largest time,
        // 0.7, and not from the last array element, 0.2.
        EXPECT_FLOAT_EQ(controller->FindClip("Keys")->Length, 0.7f);
        // With no curves at all, the event at 1.5 s sets the length.
        EXPECT_FLOAT_EQ(controller->FindClip("Events")->Length, 1.5f);
        // An authored length wins over the last key, which is at 1 s.
        EXPECT_FLOAT_EQ(controller->FindClip("Authored")->Length, 3.0f);
        // Keys are sorted on load, so the curve reads in time order.
        EXPECT_FLOAT_EQ(controller->FindClip("Keys")->Curves[0].Sample(0.45f).x, 1.5f);
    }

    TEST_F(AnimatorControllerTest, AClipReferenceGivesTheClipLength)
    {
        Engine::Testing::WriteFile(Folder.Path() / "rig.json", TwoStateController);
        // The reference holds the controller and a clip name, and looks the clip up by that name
        // when asked.
        Engine::AnimationClipRef ref{Assets.LoadConfig<Engine::AnimatorController>("rig.json"), "Raise"};
        EXPECT_FLOAT_EQ(ref.Length(), 0.25f);
        // Changing the name takes effect at once. An unknown clip gives null from Get and a length
        // of 0, so a caller of Length needs no check of its own.
        ref.Clip = "Missing";
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_FLOAT_EQ(ref.Length(), 0.0f);
    }

    // The shipped humanoid controller on a rig with the six authored parts.
    class HumanoidControllerTest : public AnimFixture
    {
    protected:
        void SetUp() override
        {
            // Separate from the fixture's Assets, which is rooted in the temporary folder and
            // cannot see the shipped files. Types are registered per database, hence the second
            // registration.
            Engine::AssetDatabase shipped;
            Engine::RegisterAnimationTypes(shipped.Types());
            Controller = shipped.LoadConfig<Engine::AnimatorController>("animations/humanoid.json");
            // A fatal failure here makes GoogleTest skip the test body, so the tests can use Hero
            // without a null check.
            ASSERT_TRUE(Controller);
            Engine::GameObject& unit = World.CreateObject("Hero");
            Engine::GameObject& body = unit.CreateChild("Body");
            for (const char* part : {"ArmL", "ArmR", "LegL", "LegR", "Head"})
                body.CreateChild(part);
            // A plain pointer to a component of an object in World. World belongs to the base
            // fixture and outlives this member.
            Hero = &unit.AddComponent<Animator>();
            Hero->SetController(Controller);
        }

        [[nodiscard]] bool In(const char* state) const { return Hero->GetCurrentStateInfo().IsName(state); }
        // This is the x component of a quaternion, not an angle. For a turn about x it is the sine
        // of half the angle, so 0.2 is about 23 degrees.
        [[nodiscard]] float ArmSwing() const { return Part(*Hero, "Body/ArmL").LocalRotation.x; }

        std::shared_ptr<Engine::AnimatorController> Controller;
        Animator* Hero = nullptr;
    };

    TEST_F(HumanoidControllerTest, LoadsCleanlyAndRunsTheGameStates)
    {
        // LogCapture is built with the fixture, so this covers the load in SetUp too.
        EXPECT_TRUE(LogCapture.Records().empty());
        Step(1);
        EXPECT_TRUE(In("Idle"));

        // Walking swings the arms back and forth.
        Hero->SetFloat("Movement", 1.0f);
        Step(1);
        EXPECT_TRUE(In("Walk"));
        // The start values are the extremes a unit quaternion component can take, so the first
        // sample replaces both. The loop covers one second of frames, and the arm has to pass the
        // limit on both sides.
        float lowest = 1.0f;
        float highest = -1.0f;
        for (int i = 0; i < 60; ++i)
        {
            Step(1);
            lowest = std::min(lowest, ArmSwing());
            highest = std::max(highest, ArmSwing());
        }
        EXPECT_LT(lowest, -0.2f);
        EXPECT_GT(highest, 0.2f);

        // Strike: wind-up while Hit is held, the finish when it drops, back to walking.
        int shakes = 0;
        // Stays attached for the rest of the test, so shakes is a running total: 1 after the
        // strike and 2 after the stomp.
        Hero->AddEventListener("ShakeCurrentCamera", [&] { ++shakes; });
        Hero->SetBool("Hit", true);
        Step(20);
        EXPECT_TRUE(In("StrikeSetup"));
        Hero->SetBool("Hit", false);
        Step(1);
        EXPECT_TRUE(In("StrikeFinish"));
        // Movement is still 1 from the walking part, which is why the finished strike leads to
        // Walk and not to Idle.
        Step(30);
        EXPECT_EQ(shakes, 1);
        EXPECT_TRUE(In("Walk"));

        // A failed strike, a stomp, then the win pose that nothing else interrupts.
        Hero->SetTrigger("HitFailed");
        Step(1);
        EXPECT_TRUE(In("HitFailed"));
        Step(40);
        Hero->SetFloat("Movement", 2.0f);
        Step(60);
        EXPECT_EQ(shakes, 2);
        Hero->SetFloat("Movement", 0.0f);
        Step(1);
        EXPECT_TRUE(In("Idle"));
        Hero->SetBool("Win", true);
        // Win is entered in a step of its own before Hit is set, so the ten steps that follow test
        // whether Hit can pull the rig out of it.
        Step(1);
        Hero->SetBool("Hit", true);
        Step(10);
        EXPECT_TRUE(In("Win"));

        // Play switches without a step, and it leaves even the state that the parameters could not
        // interrupt.
        Hero->Play("Frozen");
        EXPECT_TRUE(In("Frozen"));
    }
}
