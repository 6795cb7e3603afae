// Hostile asset files through the real reader: each gives one short message naming the file
// (the referring file and field where there is one) and JSON path, loading goes on, and
// nothing crashes, stalls or is cached as what it is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/TempFolder.h"
#include "AssetTypes.h"

namespace
{
    using namespace AssetTest;

    // Builds the long inputs below. Repeat("ab", 3) gives "ababab", and zero times gives an empty
    // string.
    std::string Repeat(const std::string& part, std::size_t times)
    {
        std::string out;
        for (std::size_t i = 0; i < times; ++i)
            out += part;
        return out;
    }

    // Unlike AssetFixture, this one works on a temporary folder that the tests fill themselves.
    // The folder is declared before the database because the database's initialiser reads its
    // path, and so it also outlives the database.
    struct HostileAssetTest : ::testing::Test
    {
        Engine::Testing::TempFolder folder;
        AssetDatabase assets{folder.Path().string()};
        Scene scene{"test"};
        ScopedLogCapture log;

        void SetUp() override
        {
            // Registers the types and writes one valid file of each kind: a config, a template and
            // a scene. The tests use them as good neighbours of the bad files and as assets of the
            // wrong kind.
            RegisterTestTypes(assets.Types());
            Write("configs/tuning.json", R"({"type": "Tuning", "speed": 2.5})");
            Write("templates/unit.json", R"({"name": "Unit", "components": [{"type": "Marker", "id": 7}]})");
            Write("scenes/plain.json", R"({"objects": [{"name": "A"}]})");
        }

        // Creates missing parent folders and replaces a file that already exists, which the case
        // loops rely on when they reuse a name. The stream is a temporary, so the file is flushed
        // and closed before the function returns and a load may follow at once.
        void Write(const std::string& path, const std::string& text) const
        {
            const std::filesystem::path full = folder.Path() / path;
            std::filesystem::create_directories(full.parent_path());
            // Binary mode keeps line ends as given on every platform.
            std::ofstream(full, std::ios::binary) << text;
        }

        // Joins the messages of level Error, leaving warnings out.
        [[nodiscard]] std::string Errors() const
        {
            std::string all;
            for (const std::string& m : log.Messages(LogLevel::Error))
                all += m + "\n";
            return all;
        }
    };

    // Text is the whole content of the broken file. Parts are pieces that must all occur in the
    // single message it causes, in any order.
    struct BrokenFileCase
    {
        const char* Name;
        std::string Text;
        std::vector<std::string> Parts;
    };

    // Each case breaks a config that a template refers to. The template must still give an object
    // with an empty config field, and the one error must name both the broken file and the field
    // that asked for it.
    TEST_F(HostileAssetTest, FilesThatCannotBeReadAreRefusedWithOneShortMessageNamingTheReferrer)
    {
        const BrokenFileCase cases[] = {
            {"a field nested 100,000 deep",
             R"({"type": "Tuning", "speed": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
             {"nested deeper than 64 levels", "(at /speed/0/0/"}},
            {"objects 10,000 deep under children", R"({"type": "Tuning", "levels": [)" + Repeat(R"({"children": [)", 10000) + "1" +
                                                      Repeat("]}", 10000) + "]}",
             {"nested deeper than 64 levels", "(at /levels/0/children/0/children/0/"}},
            {"a number beyond a double", "{\"type\": \"Tuning\",\n \"speed\": 1e400}", {"number overflow parsing '1e400'", "line 2", "(at /speed)"}},
            {"a syntax error", "{\"type\": \"Tuning\",\n \"speed\": }", {"parse error at line 2"}},
        };
        for (const BrokenFileCase& c : cases)
        {
            log.Clear();
            // The cases reuse the same two file names. Setting the root again makes the database
            // read them anew instead of answering from the previous case.
            assets.SetRoot(folder.Path().string());
            Write("configs/broken.json", c.Text);
            Write("templates/refers.json", R"({"components": [{"type": "Mover", "config": "configs/broken.json"}]})");
            Ptr<GameObject> made = assets.Instantiate(assets.LoadTemplate("templates/refers.json"), scene);
            ASSERT_TRUE(made) << c.Name << ": the referring template still loads";
            EXPECT_FALSE(made->GetComponent<Mover>()->Config) << c.Name;
            // Exactly one error: the failed config is not reported a second time by the template
            // that uses it.
            ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u) << c.Name << "\n" << Errors();
            const std::string message = log.Messages(LogLevel::Error)[0];
            EXPECT_TRUE(message.starts_with("configs/broken.json: broken JSON: ")) << message;
            EXPECT_NE(message.find("(referenced from templates/refers.json: /components/0/config)"), std::string::npos) << message;
            for (const std::string& part : c.Parts)
                EXPECT_NE(message.find(part), std::string::npos) << c.Name << ": " << message;
            // The first file is over 200,000 characters long, so neither the text nor the full
            // path may be echoed whole.
            EXPECT_LT(message.size(), 600u) << c.Name;
            // Asking again must still give null, so no half-read config was cached.
            EXPECT_EQ(assets.LoadConfig("configs/broken.json"), nullptr) << c.Name;
        }
    }

    // Scenes and templates get the same depth and number limits as configs. The scene nests 20,000
    // children at two levels each, and the overflowing number is the second element of the
    // position, hence /position/1.
    TEST_F(HostileAssetTest, BrokenScenesAndTemplatesAreRefusedLikeConfigs)
    {
        Write("scenes/deep.json", R"({"objects": [)" + Repeat(R"({"name": "x", "children": [)", 20000) + Repeat("]}", 20000) + "]}");
        Write("templates/overflow.json", R"({"name": "P", "position": [0, 1e400, 0]})");
        EXPECT_EQ(assets.LoadScene("scenes/deep.json"), nullptr);
        EXPECT_EQ(assets.LoadTemplate("templates/overflow.json"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/deep.json: broken JSON: nested deeper than 64 levels")) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/overflow.json: broken JSON: line 1, column")) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "(at /position/1)")) << Errors();
    }

    // Message is a piece of the expected text, without the file name, which the test checks
    // separately.
    struct BadFieldCase
    {
        const char* Name;
        std::string Component;  // the Mover's fields
        std::string Message;
    };

    // The files are well-formed JSON here, but one field does not fit. The component is still
    // made, and the field keeps its default.
    TEST_F(HostileAssetTest, BadFieldValuesAreNamedShortlyAndKeepTheirDefaults)
    {
        // Sixty brackets inside the root object, the components array and the component make 63
        // levels, which stays within the limit of 64, so the field reader reports the value and
        // not the parser. 1e300 and -1e39 fit a double but not a float, whose largest value is
        // about 3.4e38. The two long strings have 1,048,576 and 65,536 characters.
        const BadFieldCase cases[] = {
            {"a wrong-typed value 60 deep", R"("speed": )" + std::string(60, '[') + std::string(60, ']'),
             "/components/0/speed: expected a number, got [[[["},
            {"a long string where a number goes", R"("speed": ")" + std::string(1 << 20, 's') + "\"", "/components/0/speed: expected a number, got \"sss"},
            {"a number beyond a float", R"("speed": 1e300)", "/components/0/speed: expected a number within the range of a float, got 1e+300"},
            {"a vector component beyond a float", R"("offset": [0, -1e39, 0])", "/components/0/offset: expected an array of 3 numbers"},
            {"a misspelt field with a long name", "\"" + std::string(1 << 16, 'k') + "\": 1", "/components/0/kkkkk"},
        };
        for (const BadFieldCase& c : cases)
        {
            log.Clear();
            // As the file name stays the same, the root is set again so that each round reads the
            // new text.
            assets.SetRoot(folder.Path().string());
            Write("templates/bad.json", R"({"components": [{"type": "Mover", )" + c.Component + "}]}");
            Ptr<GameObject> made = assets.Instantiate(assets.LoadTemplate("templates/bad.json"), scene);
            ASSERT_TRUE(made) << c.Name;
            const Mover& mover = *made->GetComponent<Mover>();
            EXPECT_FLOAT_EQ(mover.Speed, 1.0f) << c.Name;
            EXPECT_EQ(mover.Offset, glm::vec3(0.0f)) << c.Name;
            // Counts records of all levels, since an unknown field is logged as a warning while a
            // bad value is an error.
            ASSERT_EQ(log.Records().size(), 1u) << c.Name;
            const std::string& message = log.Records()[0].Message;
            EXPECT_TRUE(message.starts_with("templates/bad.json: ")) << message;
            EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
            // Holds for the megabyte string as well, so values and field names have to be cut
            // short in messages.
            EXPECT_LT(message.size(), 300u) << c.Name;
        }
    }

    // Unlike a value of the wrong type, a number outside the bounds is not dropped for the default
    // but moved to the nearest bound, with its sign kept: a position of -2e7 becomes -10000 and a
    // scale of -1e9 becomes -1000. Values inside the bounds, such as 5 and 1, stay as written.
    TEST_F(HostileAssetTest, PlacementBeyondTheWorldBoundsIsClampedWithAMessage)
    {
        Write("templates/far.json", R"({"name": "Far", "position": [1e6, -2e7, 5], "scale": [1e5, 1, -1e9],
            "children": [{"template": "templates/unit.json", "position": [0, 0, 1e30], "scale": [2, 2, 2]}]})");
        Ptr<GameObject> far = assets.Instantiate(assets.LoadTemplate("templates/far.json"), scene);
        ASSERT_TRUE(far);
        EXPECT_EQ(far->GetTransform().LocalPosition, glm::vec3(10000.0f, -10000.0f, 5.0f));
        EXPECT_EQ(far->GetTransform().LocalScale, glm::vec3(1000.0f, 1.0f, -1000.0f));
        // The pose a parent template gives to a nested one is clamped too. 1e30 still fits a
        // float, so it is the world bound that applies here.
        const Transform& child = *far->GetTransform().Children().at(0);
        EXPECT_EQ(child.LocalPosition, glm::vec3(0.0f, 0.0f, 10000.0f));
        EXPECT_EQ(child.LocalScale, glm::vec3(2.0f));
        const std::string expected[] = {
            "templates/far.json: /position: expected a value from -10000 to 10000, got 1000000; clamped to 10000",
            "templates/far.json: /position: expected a value from -10000 to 10000, got -20000000; clamped to -10000",
            "templates/far.json: /scale: expected a value from -1000 to 1000, got 100000; clamped to 1000",
            "templates/far.json: /children/0/position: expected a value from -10000 to 10000",
        };
        for (const std::string& text : expected)
            EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << "missing: " << text << "\n" << Errors();
    }

    // Refers to a config and a template in each other's place, and nests a config and a scene as
    // templates. Every reference is refused with a message that starts with the referring file and
    // field, and the object around them is still built.
    TEST_F(HostileAssetTest, AnAssetOfAnotherKindIsRefusedWhereItIsReferencedAndStaysUsableAsWhatItIs)
    {
        Write("templates/wrong.json", R"({"name": "W",
            "components": [{"type": "Mover", "spawn": "configs/tuning.json", "config": "templates/unit.json"}],
            "children": [{"template": "configs/tuning.json"}, {"template": "scenes/plain.json"}]})");
        Ptr<GameObject> made = assets.Instantiate(assets.LoadTemplate("templates/wrong.json"), scene);
        ASSERT_TRUE(made);
        const Mover& mover = *made->GetComponent<Mover>();
        EXPECT_FALSE(mover.Spawn);
        EXPECT_FALSE(mover.Config);
        EXPECT_TRUE(made->GetTransform().Children().empty()) << "neither wrong nested template is built";
        const std::string expected[] = {
            "templates/wrong.json: /components/0/spawn: \"configs/tuning.json\" is a config asset of type \"Tuning\", expected an object template",
            "templates/wrong.json: /components/0/config: \"templates/unit.json\" is an object template, expected a config asset",
            "templates/wrong.json: /children/0/template: \"configs/tuning.json\" is a config asset of type \"Tuning\", expected an object template",
            "templates/wrong.json: /children/1/template: \"scenes/plain.json\" is a scene, expected an object template",
        };
        for (const std::string& text : expected)
            EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << "missing: " << text << "\n" << Errors();
        // One error for each of the four wrong references, and no follow-up errors.
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 4u) << Errors();

        // None of them was cached as the wrong kind: each still loads as what it is.
        log.Clear();
        std::shared_ptr<Tuning> tuning = assets.LoadConfig<Tuning>("configs/tuning.json");
        ASSERT_TRUE(tuning);
        EXPECT_FLOAT_EQ(tuning->Speed, 2.5f);
        Ptr<GameObject> unit = assets.Instantiate(assets.LoadTemplate("templates/unit.json"), scene);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->GetComponent<Marker>()->Id, 7);
        ASSERT_TRUE(assets.LoadScene("scenes/plain.json"));
        // Loading all three files as their own kind logs nothing, not even a warning.
        EXPECT_TRUE(log.Records().empty()) << Errors();

        // Once cached, asking for it as another kind is refused the same way.
        EXPECT_EQ(assets.LoadTemplate("configs/tuning.json", "templates/x.json: /a"), nullptr);
        EXPECT_EQ(assets.LoadConfig("templates/unit.json"), nullptr);
        EXPECT_EQ(assets.LoadScene("templates/unit.json"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/x.json: /a: \"configs/tuning.json\" is a config asset")) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/unit.json: is an object template, expected a config asset")) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/unit.json: is an object template, expected a scene")) << Errors();
    }

    // The path exists, so the message has to say that it is a folder and not merely that opening
    // failed.
    TEST_F(HostileAssetTest, AFolderWhereAFileIsExpectedIsNamed)
    {
        std::filesystem::create_directories(folder.Path() / "configs/folder.json");
        EXPECT_EQ(assets.LoadConfig("configs/folder.json", "templates/a.json: /b"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "configs/folder.json: cannot open")) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it is a folder (referenced from templates/a.json: /b)")) << Errors();
    }
}
