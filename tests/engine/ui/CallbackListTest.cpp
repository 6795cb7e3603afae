// Callback lists: order, lifetime, and authored entries calling named methods on the
// objects of an instantiated template.
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/CallbackMethods.h"
#include "engine/ui/Text.h"

#include "TempAssets.h"
#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Target for the named methods registered by the fixture. Each method leaves its own
        // trace: "Bump" counts its calls and "Add" stores the number it was given.
        struct Counter : Component
        {
            int Bumps = 0;
            float Last = 0.0f;
        };

        // Stands in for a screen root with an authored show list.
        struct Shower : Component
        {
            CallbackList OnShow;
            // The key must match the "_onShow" written by MakeScreen, because this is how the
            // authored entries get from the template into the list.
            void Fields(FieldVisitor& v) { v.Field("_onShow", OnShow.Entries()); }
        };

        class CallbackListTest : public UiTest
        {
        protected:
            CallbackListTest()
            {
                // Both component types must be known before a template is loaded, since the JSON
                // refers to them by these names.
                assets.Database.Types().RegisterComponent<Counter>("Counter");
                assets.Database.Types().RegisterComponent<Shower>("Shower");
                // The argument kind given here decides how the authored text is converted before
                // the function runs. "Bump" takes None and ignores its value, while "Add" takes
                // Number and reads only that member.
                CallbackMethods::Register<Counter>("Counter", "Bump", CallbackArg::None,
                                                   [](Counter& c, const CallbackValue&) { ++c.Bumps; });
                CallbackMethods::Register<Counter>("Counter", "Add", CallbackArg::Number,
                                                   [](Counter& c, const CallbackValue& a) { c.Last = a.Number; });
            }

            // Instantiates a screen whose Shower has the given _onShow entries, with children
            // Panel/Label (a Text) and Counter.
            GameObject& MakeScreen(const std::string& entries)
            {
                // The entries are spliced in as raw JSON, so the caller passes a whole array with
                // its brackets. Targets in it are paths relative to the screen root, such as
                // "Panel/Label".
                assets.Write("templates/screen.json", R"({"name": "Screen",
                    "components": [{"type": "Shower", "_onShow": )" + entries + R"(}],
                    "children": [
                        {"name": "Panel", "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
                        {"name": "Counter", "components": [{"type": "Counter"}]}]})");
                // Every call writes to the same path, and one test calls this in a loop. A
                // template kept from the call before has to go first, or the new entries might not
                // be read.
                assets.Database.ReleaseUnused();
                Ptr<GameObject> root = assets.Database.Instantiate(assets.Database.LoadTemplate("templates/screen.json"), scene);
                EXPECT_TRUE(root);
                return *root;
            }
            static const CallbackList& ShowList(const GameObject& root) { return root.GetComponent<Shower>()->OnShow; }
            // The path must exist, because the result of Find is dereferenced without a check.
            static GameObject& Child(const GameObject& root, const char* path) { return root.GetTransform().Find(path)->Owner(); }

            TempAssets assets;
            // Members are built before the constructor body runs, so the capture is already in
            // place for the registrations and for every template load.
            ScopedLogCapture log;
        };
    }

    TEST_F(CallbackListTest, InvokesInOrderOverTheListAsItWasWhenCalled)
    {
        CallbackList list;
        std::vector<int> calls;
        list.Add([&] { calls.push_back(1); });
        list.Add([&] {
            calls.push_back(2);
            // Added while the list is running, so it must wait for the next Invoke. The second
            // pass runs it once and adds another copy, which only a third pass would reach.
            list.Add([&] { calls.push_back(3); });
        });
        list.Invoke();
        EXPECT_EQ(calls, (std::vector<int>{1, 2}));
        list.Invoke();
        EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 3}));
    }

    TEST_F(CallbackListTest, OwnedCallbackStopsWithItsOwner)
    {
        GameObject& owner = scene.CreateObject("Owner");
        CallbackList list;
        int calls = 0;
        list.Add(owner, [&] { ++calls; });
        list.Invoke();
        Destroy(owner.Self());
        list.Invoke();
        EXPECT_EQ(calls, 1);
        // A callback whose owner is gone is dropped silently. An authored entry with a missing
        // target is an error instead, as the tests below show.
        EXPECT_TRUE(log.Records().empty());
    }

    TEST_F(CallbackListTest, AuthoredEntriesCallNamedMethodsOnTemplateObjectsBeforeCodeCallbacks)
    {
        GameObject& root = MakeScreen(R"([
            {"target": "Panel/Label", "method": "Text.SetText", "arg": "Level 5"},
            {"target": "Counter", "method": "Bump"},
            {"target": "Counter", "method": "Counter.Add", "arg": "2.5"},
            {"target": "Panel/Label", "method": "Text.SetAlpha", "arg": "0.25"},
            {"target": "Panel", "method": "GameObject.SetActive", "arg": "false"}])");
        std::string seenByCode;
        CallbackList& list = root.GetComponent<Shower>()->OnShow;
        // Reads the label during the same Invoke. It sees "Level 5" only if the authored entries
        // have run before the callbacks added in code.
        list.Add([&] { seenByCode = Child(root, "Panel/Label").GetComponent<Text>()->Value; });
        list.Invoke();

        // The streamed message is evaluated only when the check fails, so index 0 is read only if
        // there is a record.
        EXPECT_TRUE(log.Records().empty()) << log.Records()[0].Message;
        const Text* label = Child(root, "Panel/Label").GetComponent<Text>();
        EXPECT_EQ(label->Value, "Level 5");
        EXPECT_EQ(label->Alpha(), 0.25f);  // a Graphic method under the component's own type name
        EXPECT_EQ(seenByCode, "Level 5");
        const Counter* counter = Child(root, "Counter").GetComponent<Counter>();
        // "Bump" was authored without a type name and "Counter.Add" with one; both forms find
        // their method.
        EXPECT_EQ(counter->Bumps, 1);
        EXPECT_EQ(counter->Last, 2.5f);
        EXPECT_FALSE(Child(root, "Panel").ActiveSelf());
    }

    TEST_F(CallbackListTest, BrokenEntriesAreReportedAndSkipped)
    {
        struct BadCase
        {
            const char* Entry;
            const char* Names;  // what the error must say
        };
        // The rows fail at different stages: an unknown method, a method of a type the target does
        // not carry, text that does not convert, an omitted argument read as empty text, a path
        // that leads nowhere, and no target at all.
        const BadCase cases[] = {
            {R"({"target": "Counter", "method": "Explode"})", "Callback 'Explode': no such method on 'Counter'"},
            {R"({"target": "Counter", "method": "Text.SetText", "arg": "x"})", "'Text.SetText': no such method on 'Counter'"},
            {R"({"target": "Counter", "method": "Counter.Add", "arg": "many"})", "arg \"many\" is not a number"},
            {R"({"target": "Panel", "method": "GameObject.SetActive"})", "arg \"\" is not true or false"},
            {R"({"target": "Panel/Missing", "method": "Bump"})", "'Bump': its target object is missing"},
            {R"({"method": "Bump"})", "'Bump': its target object is missing"},
        };
        for (const BadCase& c : cases)
        {
            // Cleared per row, so that a message from an earlier row cannot satisfy the check for
            // this one.
            log.Clear();
            // The broken entry goes first and a valid "Bump" second, so the count of 1 proves that
            // the error did not end the run.
            GameObject& root = MakeScreen(std::string("[") + c.Entry + R"(, {"target": "Counter", "method": "Bump"}])");
            ShowList(root).Invoke();
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.Names)) << c.Entry << " -> "
                                                               << (log.Records().empty() ? "" : log.Records().back().Message);
            EXPECT_EQ(Child(root, "Counter").GetComponent<Counter>()->Bumps, 1) << "the next entry still runs";
            // Guards the row that calls SetActive without an argument: a failed conversion must
            // not fall back to false and hide the panel.
            EXPECT_TRUE(Child(root, "Panel").ActiveSelf());
            Destroy(root.Self());
        }
    }

    TEST_F(CallbackListTest, DestroyedTargetIsReportedWhenInvoked)
    {
        GameObject& root = MakeScreen(R"([{"target": "Counter", "method": "Bump"}])");
        // The target existed when the screen was built, so this covers a reference that goes stale
        // between loading and Invoke.
        Destroy(Child(root, "Counter").Self());
        ShowList(root).Invoke();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bump': its target object is missing or destroyed"));
    }

    TEST_F(CallbackListTest, ArgumentsConvertToTheMethodsKind)
    {
        struct ConvertCase
        {
            CallbackArg Kind;
            const char* Text;
            bool Ok;
        };
        // Conversion is strict. A bool is exactly "true" or "false", a number must use up the
        // whole text and be finite, so "2x", "" and "inf" fail. A string may be empty, and None
        // accepts any text because it ignores it.
        const ConvertCase cases[] = {
            {CallbackArg::Bool, "true", true},   {CallbackArg::Bool, "false", true},  {CallbackArg::Bool, "yes", false},
            {CallbackArg::Number, "-1.5", true}, {CallbackArg::Number, "2x", false},  {CallbackArg::Number, "", false},
            {CallbackArg::Number, "inf", false}, {CallbackArg::String, "", true},     {CallbackArg::None, "ignored", true},
        };
        for (const ConvertCase& c : cases)
        {
            CallbackValue value;
            EXPECT_EQ(CallbackMethods::Convert(c.Kind, c.Text, value), c.Ok) << c.Text;
        }
        CallbackValue value;
        ASSERT_TRUE(CallbackMethods::Convert(CallbackArg::Number, "-1.5", value));
        EXPECT_EQ(value.Number, -1.5f);
    }
}
