// Scripted input: reading, time-ordered feeding scaled to the screen, and error reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"

namespace Engine
{
    namespace
    {
        // Checks how scripted pointer events get from JSON into Input. Tests either write a script
        // into the fixture's scratch folder and Load it by path, or Parse JSON held in the test.
        // Feed then hands over the events due by a given time, and Input.BeginFrame must follow
        // before the pointer queries show them. The fixture also captures the log, so tests can
        // compare the entries that survive with the errors reported for the rest.
        class InputScriptTest : public ::testing::Test
        {
        protected:
            // The stream is a temporary, so the file is flushed and closed before the path is
            // returned and can be loaded at once.
            std::string WriteFile(const std::string& name, const std::string& text)
            {
                const auto path = _folder / name;
                std::ofstream(path) << text;
                return path.string();
            }
            ~InputScriptTest() override { std::filesystem::remove_all(_folder); }

            ScopedLogCapture log;

        private:
            // The seed and test name keep the folders of different tests apart. The lambda runs
            // while the fixture is being constructed, when the current test info is already set.
            std::filesystem::path _folder = [] {
                const auto p = std::filesystem::temp_directory_path() /
                               ("vardok_input_script_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
                std::filesystem::create_directories(p);
                return p;
            }();
        };
    }

    TEST_F(InputScriptTest, FeedsEventsDueByEachFrameScaledToTheScreen)
    {
        const std::string path = WriteFile("tap.json", R"([
            {"t": 0.0, "type": "down", "x": 540, "y": 960},
            {"t": 0.1, "type": "move", "x": 1080, "y": 0},
            {"t": 0.5, "type": "up", "x": 1080, "y": 1920}
        ])");
        InputScript script = InputScript::Load(path);
        ASSERT_EQ(script.Events().size(), 3u);
        Screen screen;
        // Script coordinates refer to a 1080 x 1920 screen, so this size halves them: (540, 960)
        // becomes (270, 480).
        screen.Resize(540, 960);
        Input input;

        script.Feed(0.0, input, screen);
        input.BeginFrame();
        EXPECT_TRUE(input.GetPointerDown());
        EXPECT_EQ(input.Position(), glm::vec2(270.0f, 480.0f));

        // Only the move at 0.1 is newly due; its x of 1080 becomes 540. The release at 0.5 stays
        // pending, so the script is not finished.
        script.Feed(0.4, input, screen);
        input.BeginFrame();
        EXPECT_TRUE(input.GetPointer());
        EXPECT_FALSE(input.GetPointerUp());
        EXPECT_EQ(input.Position(), glm::vec2(540.0f, 0.0f));
        EXPECT_FALSE(script.Finished());

        script.Feed(0.5, input, screen);  // an event exactly at the frame time is due
        input.BeginFrame();
        EXPECT_TRUE(input.GetPointerUp());
        EXPECT_EQ(input.Position(), glm::vec2(540.0f, 960.0f));
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(log.Records().empty());
    }

    TEST_F(InputScriptTest, DownAndUpDueInOneFrameAreBothSeen)
    {
        InputScript script = InputScript::Parse(nlohmann::json::parse(R"([
            {"t": 0.01, "type": "down", "x": 100, "y": 100},
            {"t": 0.016, "type": "up", "x": 100, "y": 100}
        ])"), "inline");
        Input input;
        // One frame at 60 Hz ends at about 0.0167, after both 0.01 and 0.016. The press and
        // release edges must both survive, while the held state is already false.
        script.Feed(1.0 / 60.0, input, Screen{});
        input.BeginFrame();
        EXPECT_TRUE(input.GetPointerDown());
        EXPECT_TRUE(input.GetPointerUp());
        EXPECT_FALSE(input.GetPointer());
    }

    TEST_F(InputScriptTest, EntriesAreFedInTimeOrder)
    {
        // The entries are out of order on purpose. The two at 0.1 must also keep their file order,
        // or the move would come before its press.
        InputScript script = InputScript::Parse(nlohmann::json::parse(R"([
            {"t": 0.2, "type": "up", "x": 5, "y": 5},
            {"t": 0.1, "type": "down", "x": 1, "y": 1},
            {"t": 0.1, "type": "move", "x": 2, "y": 2}
        ])"), "inline");
        ASSERT_EQ(script.Events().size(), 3u);
        EXPECT_EQ(script.Events()[0].Type, InputScript::EventType::Down);
        EXPECT_EQ(script.Events()[1].Type, InputScript::EventType::Move);
        EXPECT_EQ(script.Events()[2].Type, InputScript::EventType::Up);
    }

    TEST_F(InputScriptTest, MalformedEntriesAreReportedAndSkipped)
    {
        // Between two valid entries stand a missing time, an unknown type, a non-numeric x, a
        // negative time and a value that is no object. One bad entry must not stop the reading of
        // later ones.
        const std::string path = WriteFile("bad.json", R"([
            {"t": 0.0, "type": "down", "x": 10, "y": 10},
            {"type": "move", "x": 10, "y": 10},
            {"t": 0.1, "type": "press", "x": 10, "y": 10},
            {"t": 0.1, "type": "move", "x": "left", "y": 10},
            {"t": -1, "type": "up", "x": 10, "y": 10},
            42,
            {"t": 0.3, "type": "up", "x": 10, "y": 10}
        ])");
        const InputScript script = InputScript::Load(path);
        EXPECT_EQ(script.Events().size(), 2u);
        const std::vector<std::string> errors = log.Messages(LogLevel::Error);
        // This has to be an assertion, because the loop below indexes expected by the number of
        // errors.
        ASSERT_EQ(errors.size(), 5u);
        // Indexes are positions in the file's array, counting skipped entries, and errors come in
        // file order.
        const char* expected[] = {"[1].t", "[2].type", "[3].x", "[4].t", "[5]"};
        for (std::size_t i = 0; i < errors.size(); ++i)
        {
            EXPECT_NE(errors[i].find(path), std::string::npos) << errors[i];
            EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
        }
    }

    TEST_F(InputScriptTest, HostileEntriesAreSkippedWithShortMessages)
    {
        // Sixty levels stay below the limit of 64 even inside the outer array and an object (62 in
        // total), so the file parses and the entry checks do the rejecting.
        const std::string deep = std::string(60, '[') + std::string(60, ']');
        // The type name is 1,048,576 characters long, to prove that messages shorten what they
        // quote. 1e300 fits a double, so it parses, but it is far beyond the range of a float.
        const std::string path = WriteFile("hostile.json", "[" + deep + R"(,
            {"t": )" + deep + R"(, "type": "down", "x": 1, "y": 1},
            {"t": 0.1, "type": ")" + std::string(1 << 20, 'u') + R"(", "x": 1, "y": 1},
            {"t": 1e300, "type": "up", "x": 1, "y": 1},
            {"t": 0.2, "type": "up", "x": 1e300, "y": 1},
            {"t": 0.3, "type": "up", "x": 10, "y": 10}
        ])");
        const InputScript script = InputScript::Load(path);
        ASSERT_EQ(script.Events().size(), 1u);
        EXPECT_EQ(script.Events()[0].Position, glm::vec2(10.0f));
        const std::vector<std::string> errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 5u);
        const char* expected[] = {"[0]: expected an object, got [[[[", "[1].t: expected a number, got [[[[", "[2].type", "[3].t: expected a time",
                                  "[4]: expected x and y within"};
        for (std::size_t i = 0; i < errors.size(); ++i)
        {
            EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
            EXPECT_LT(errors[i].size(), 400u) << expected[i];
        }
    }

    TEST_F(InputScriptTest, UnreadableFilesGiveAnEmptyScript)
    {
        struct FileCase
        {
            std::string Path;
            const char* Says;
        };
        // The placeholder is written just to learn the private scratch folder's path. The result
        // is a directory whose name looks like a script file.
        const std::string folder = (std::filesystem::path(WriteFile("placeholder.json", "")).parent_path() / "folder.json").string();
        std::filesystem::create_directories(folder);
        // These failures reject the whole file. 1e400 exceeds even a double and fails in parsing,
        // unlike 1e300 in the test above, which costs just its own entry.
        const FileCase cases[] = {
            {WriteFile("missing.json", "") + ".absent", "cannot open"},
            {WriteFile("broken.json", "[{\"t\": 0,"), "not valid JSON"},
            {WriteFile("object.json", R"({"t": 0})"), "expected an array"},
            {folder, "it is a folder"},
            {WriteFile("deep.json", "[{\"t\": " + std::string(80000, '[') + std::string(80000, ']') + "}]"), "nested deeper than 64 levels (at /0/t/0/"},
            {WriteFile("overflow.json", R"([{"t": 1e400, "type": "up", "x": 0, "y": 0}])"), "number overflow parsing '1e400' (at /0/t)"},
        };
        for (const FileCase& c : cases)
        {
            // Without this, a message from an earlier case could satisfy the checks of the current
            // one.
            log.Clear();
            const InputScript script = InputScript::Load(c.Path);
            EXPECT_TRUE(script.Events().empty());
            // An empty script counts as finished at once, so a caller waiting for the end is not
            // left hanging.
            EXPECT_TRUE(script.Finished());
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.Path)) << c.Path;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.Says)) << c.Says;
        }
    }
}
