// Loading errors: one message naming the file, the JSON path and what was expected; the
// rest of the asset still loads and nothing crashes.
#include <gtest/gtest.h>

#include "AssetTypes.h"

namespace
{
    using namespace AssetTest;

    using LoadErrorTest = AssetFixture;

    // One template holds many mistakes at once: an unknown component type, bad values, dangling
    // references, missing files and a template that includes itself. Each must be reported with
    // its path without stopping the rest.
    TEST_F(LoadErrorTest, EachAuthoringErrorIsNamedOnceAndTheRestLoads)
    {
        auto tpl = assets.LoadTemplate("templates/errors.json");
        Ptr<GameObject> bad = assets.Instantiate(tpl, scene);
        ASSERT_TRUE(bad);

        const std::string expected[] = {
            "templates/errors.json: /components/1/type: unknown component type \"NoSuchType\"",
            "templates/errors.json: /components/2/speed: expected a number, got \"fast\"",
            "templates/errors.json: /components/2/target: no object at path \"Nope/Missing\"",
            "configs/missing.json: cannot open",
            "(referenced from templates/errors.json: /components/2/config)",
            "templates/errors.json: /components/3/buddy: no Mover (as Marker) component on object \"\"",
            "templates/errors.json: /components/3/tint: expected an array of 3 or 4 numbers or a colour",
            "templates/errors.json: /components/3/config: \"configs/other.json\" is a config of type Other, expected Tuning",
            "templates/errors.json: /children/0/components/0/count: expected an integer, got 2.5",
            "templates/missing.json: cannot open",
            "(referenced from templates/errors.json: /children/1/template)",
            "templates/self.json: /children/0/template: template \"templates/self.json\" includes itself",
        };
        for (const std::string& text : expected)
            EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << "missing: " << text << "\nlogged:\n" << AllMessages();
        // Twelve texts but ten errors: the two "cannot open" texts and the two "(referenced from"
        // texts are halves of the same two messages.
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 10u) << AllMessages();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "templates/errors.json: /components/2/sped: unknown field of Mover"));

        // Fields that failed keep their defaults; the good parts are there.
        EXPECT_EQ(bad->GetComponent<Marker>()->Id, 3);
        // The root's components come before those of its children, so these are /components/2,
        // /components/3 and /children/0/components/0. Each check below looks at a field that was
        // refused in that component.
        std::vector<Mover*> movers;
        bad->GetComponentsInChildren(movers);
        ASSERT_EQ(movers.size(), 3u);
        EXPECT_FLOAT_EQ(movers[0]->Speed, 1.0f);
        EXPECT_FALSE(movers[0]->Target);
        EXPECT_EQ(movers[1]->Tint, glm::vec4(1.0f));
        EXPECT_EQ(movers[2]->Count, 0);
        EXPECT_EQ(bad->GetTransform().Children().size(), 2u);  // Child and Loop; the missing one is left out

        // A second instance logs nothing new.
        log.Clear();
        EXPECT_TRUE(assets.Instantiate(tpl, scene));
        EXPECT_TRUE(log.Records().empty()) << AllMessages();
    }

    // Message is a piece of the one error expected for the file at Path. The template and the
    // config test below share this type.
    struct UnreadableCase
    {
        const char* Path;
        const char* Message;
    };

    // Covers a file that does not exist, one that is not valid JSON and one whose JSON is not an
    // object template.
    TEST_F(LoadErrorTest, UnreadableTemplateGivesNullWithOneError)
    {
        const UnreadableCase cases[] = {
            {"templates/nowhere.json", "templates/nowhere.json: cannot open "},
            {"templates/broken.json", "templates/broken.json: broken JSON: parse error at line 4, column 1"},
            {"templates/not_object.json", "templates/not_object.json: expected an object template"},
        };
        for (const UnreadableCase& c : cases)
        {
            log.Clear();
            EXPECT_EQ(assets.LoadTemplate(c.Path), nullptr) << c.Path;
            // The repeat is deliberate: with one error expected after two loads, the failure must
            // be remembered and not logged again.
            EXPECT_EQ(assets.LoadTemplate(c.Path), nullptr) << c.Path;
            ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u) << AllMessages();
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.Message)) << AllMessages();
            // A failed load can be passed straight on: instantiating the null template gives an
            // empty Ptr.
            EXPECT_FALSE(assets.Instantiate(assets.LoadTemplate(c.Path), scene));
        }
    }

    // Here the last case is readable JSON whose "type" is not registered, which is refused at
    // /type. The paths differ from case to case, so clearing the log is enough between rounds.
    TEST_F(LoadErrorTest, UnreadableConfigGivesNullWithOneError)
    {
        const UnreadableCase cases[] = {
            {"configs/nowhere.json", "configs/nowhere.json: cannot open "},
            {"configs/broken.json", "configs/broken.json: broken JSON: parse error at line 4"},
            {"configs/unknown_type.json", "configs/unknown_type.json: /type: unknown config type \"Nonexistent\""},
        };
        for (const UnreadableCase& c : cases)
        {
            log.Clear();
            EXPECT_EQ(assets.LoadConfig<Tuning>(c.Path), nullptr) << c.Path;
            EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << AllMessages();
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.Message)) << AllMessages();
        }
    }

    // A bad field does not make the whole config fail: the load returns an object, with one
    // message for each problem.
    TEST_F(LoadErrorTest, WrongFieldsInAConfigKeepTheirDefaults)
    {
        std::shared_ptr<Tuning> config = assets.LoadConfig<Tuning>("configs/errors.json");
        ASSERT_TRUE(config);
        EXPECT_FLOAT_EQ(config->Speed, 1.0f);
        // The refused element keeps its place as 0, so 1, "two", 3 becomes 1, 0, 3 and the
        // elements after it do not shift.
        EXPECT_EQ(config->Levels, (std::vector<int>{1, 0, 3}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "configs/errors.json: /speed: expected a number, got [1]"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "configs/errors.json: /levels/1: expected an integer, got \"two\""));
        // A key that no field claims is a warning, while a value that does not fit is an error.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "configs/errors.json: /sped: unknown field of Tuning"));
    }
}
