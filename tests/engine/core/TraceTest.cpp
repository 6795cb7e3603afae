// Trace: line layout, number formatting, the log/haptic/analytics hooks and byte-identical
// output for identical runs.
#include "engine/core/Trace.h"

#include "engine/core/Analytics.h"
#include "engine/core/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace Engine
{
    namespace
    {
        using Json = nlohmann::json;

        // One row of the table below: the four arguments of Trace::FormatLine and the exact text
        // expected back, without a line end.
        struct LineCase
        {
            double Time;
            long Frame;
            std::string Name;
            Json Extra;
            std::string Line;
        };

        // The whole text is compared, so a change in key order, decimals or escaping fails here.
        // Time, frame and event have fixed places; the extra keys follow in alphabetical order
        // whatever order they were given in.
        TEST(TraceFormat, LineStartsWithTimeFrameEventThenSortedKeys)
        {
            // Fractional numbers get four decimals (1.23456 becomes 1.2346, 1.1f becomes 1.1000),
            // while integers such as level 4 stay bare, also inside nested objects and arrays. A
            // time of -0.00001 rounds to 0.0000 without a minus sign. Extras called t, frame or
            // event are dropped rather than written twice. Infinity becomes null, and the byte ff,
            // which is not valid UTF-8, becomes the three-byte replacement character. Null extras
            // add nothing, just like an empty object.
            const std::vector<LineCase> cases = {
                {1.23456, 3, "haptic", {{"kind", "soft"}}, R"({"t":1.2346,"frame":3,"event":"haptic","kind":"soft"})"},
                {0.0, 0, "scene_loaded", Json::object(), R"({"t":0.0000,"frame":0,"event":"scene_loaded"})"},
                {-0.00001, 1, "e", nullptr, R"({"t":0.0000,"frame":1,"event":"e"})"},
                {2.0, 9, "level_changed", {{"unit", "player"}, {"level", 4}, {"scale", 1.1f}},
                 R"({"t":2.0000,"frame":9,"event":"level_changed","level":4,"scale":1.1000,"unit":"player"})"},
                {0.5, 2, "destroyed", {{"destroyer", nullptr}, {"t", 99}, {"event", "x"}, {"frame", 1}},
                 R"({"t":0.5000,"frame":2,"event":"destroyed","destroyer":null})"},
                {0.5, 2, "log", {{"message", "a \"b\"\n\\c"}}, R"({"t":0.5000,"frame":2,"event":"log","message":"a \"b\"\n\\c"})"},
                {0.5, 2, "e", {{"p", {{"y", 0.25}, {"x", Json::array({1, 2.5, true})}}}},
                 R"({"t":0.5000,"frame":2,"event":"e","p":{"x":[1,2.5000,true],"y":0.2500}})"},
                {0.5, 2, "e", {{"bad", "\xff"}, {"inf", std::numeric_limits<double>::infinity()}}, "{\"t\":0.5000,\"frame\":2,\"event\":\"e\",\"bad\":\"\xef\xbf\xbd\",\"inf\":null}"},
            };
            for (const LineCase& c : cases)
                EXPECT_EQ(Trace::FormatLine(c.Time, c.Frame, c.Name, c.Extra), c.Line);
        }

        // Trace and the current clock are reached through static calls, so they outlast a single
        // test. The fixture gives each test its own folder, clock and log capture, and TearDown
        // puts the static state back.
        class TraceTest : public testing::Test
        {
        protected:
            // A clock of its own makes each test begin at frame 0 and time 0, which the expected
            // lines rely on.
            void SetUp() override { Clock::SetCurrent(_clock); }
            void TearDown() override
            {
                // Runs even when an ASSERT ended the test early. The file has to be closed here
                // because _folder, which holds it, is removed only later, when the fixture is
                // destroyed.
                Trace::Close();
                Clock::SetCurrent(nullptr);
            }

            [[nodiscard]] std::string Path(const std::string& name) const { return (_folder.Path() / name).string(); }

            Testing::TempFolder _folder;
            std::shared_ptr<Clock> _clock = std::make_shared<Clock>();
            ScopedLogCapture _log;
        };

        // One event is sent through each hook, spread over three clock frames, and the whole file
        // is compared at the end. Both the order of the lines and the time stamped on each are
        // therefore checked.
        TEST_F(TraceTest, HooksWriteLogHapticAnalyticsAndAudioEventsInOrder)
        {
            ASSERT_TRUE(Trace::Open(Path("run.jsonl")));
            Trace::Event("scene_loaded", {{"index", 0}});
            // One step of HeadlessFrameDelta shows up as t 0.0167 and two as 0.0333, so the events
            // up to the next BeginFrame belong to frame 1.
            _clock->BeginFrame(Clock::HeadlessFrameDelta);
            // Info lines must stay out of the trace; in the expected text only the warning and the
            // error appear as log events.
            Log::Info("not traced");
            Log::Warning("<color=darkblue>LevelSpawner:</color> slow");
            IAnalytics::Current().LevelStarted(3);
            IAnalytics::Current().GameplayStarted();
            _clock->BeginFrame(Clock::HeadlessFrameDelta);
            IHaptics::Current().Play(HapticKind::Soft);
            Log::Error("boom");
            IAudio::Current().PlayMusic("loop");
            IAudio::Current().Play("crush_small");
            Trace::Close();
            EXPECT_FALSE(Trace::IsOpen());
            // These three calls come after Close and must leave no line behind, although the same
            // hooks wrote events a moment ago.
            Log::Error("after close");
            IHaptics::Current().Play(HapticKind::Heavy);
            IAudio::Current().Play("strike");

            // The text ends in a line break because every event, the last one included, ends its
            // own line. The colour tags in the warning are kept as they were logged.
            EXPECT_EQ(Testing::ReadFile(Path("run.jsonl")),
                      R"({"t":0.0000,"frame":0,"event":"scene_loaded","index":0}
{"t":0.0167,"frame":1,"event":"log","level":"warning","message":"<color=darkblue>LevelSpawner:</color> slow"}
{"t":0.0167,"frame":1,"event":"analytics","level":3,"name":"level_started"}
{"t":0.0167,"frame":1,"event":"analytics","name":"gameplay_started"}
{"t":0.0333,"frame":2,"event":"haptic","kind":"soft"}
{"t":0.0333,"frame":2,"event":"log","level":"error","message":"boom"}
{"t":0.0333,"frame":2,"event":"music","name":"loop"}
{"t":0.0333,"frame":2,"event":"sound","name":"crush_small"}
)");
        }

        // A small run whose events depend on the seed, as a game loop's would.
        void ScriptedRun(const std::string& path, uint64_t seed)
        {
            // Clock and generator both go back to a known start before the file is opened. Without
            // the reset, a second run would carry on from frame 300 and differ in every line.
            Clock::Current().Reset();
            Random::Seed(seed);
            ASSERT_TRUE(Trace::Open(path));
            for (int frame = 0; frame < 300; ++frame)
            {
                Clock::Current().BeginFrame(Clock::HeadlessFrameDelta);
                // Passes on about one frame in ten. The level and scale are drawn only then, so a
                // different early draw shifts the ones after it and two seeds soon drift apart.
                // Inside the braces the level is drawn before the scale.
                if (Random::Range(0, 10) == 0)
                    Trace::Event("level_changed", {{"unit", "enemy"}, {"level", Random::Range(1, 9)},
                                                   {"scale", Random::Range(0.5f, 3.0f)}});
                // This number is drawn on every frame, and about one frame in twenty plays a
                // haptic, or some 15 in 300 frames.
                if (Random::Value() < 0.05f)
                    IHaptics::Current().Play(HapticKind::Light);
            }
            Trace::Close();
        }

        TEST_F(TraceTest, SameSeedGivesTheSameBytes)
        {
            ScriptedRun(Path("a.jsonl"), 99);
            ScriptedRun(Path("b.jsonl"), 99);
            ScriptedRun(Path("c.jsonl"), 100);
            const std::string a = Testing::ReadFile(Path("a.jsonl"));
            // Two empty files would also be equal, so this makes sure the run wrote something.
            // Around 45 lines are expected, well clear of the limit of 20.
            EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 20);
            EXPECT_EQ(a, Testing::ReadFile(Path("b.jsonl")));
            EXPECT_NE(a, Testing::ReadFile(Path("c.jsonl")));
        }

        TEST_F(TraceTest, UnopenableFileIsReportedAndEventsAreIgnored)
        {
            Testing::WriteFile(Path("file"), "");
            // "file" is a regular file, so no path below it can be opened, whatever rights the
            // test runs with.
            const std::string bad = Path("file") + "/trace.jsonl";
            EXPECT_FALSE(Trace::Open(bad));
            EXPECT_FALSE(Trace::IsOpen());
            // The logged error has to contain the path that failed, not just say that opening
            // failed.
            EXPECT_TRUE(_log.Contains(LogLevel::Error, bad));
            // Nothing is checked afterwards: the call passes by returning normally while no trace
            // is open.
            Trace::Event("ignored");
        }

        TEST_F(TraceTest, ReopeningStartsANewFile)
        {
            ASSERT_TRUE(Trace::Open(Path("first.jsonl")));
            Trace::Event("one");
            // Opened without closing the first trace. The first file must still end up complete
            // with its single line, and "two" must go to the second file alone.
            ASSERT_TRUE(Trace::Open(Path("second.jsonl")));
            Trace::Event("two");
            Trace::Close();
            EXPECT_EQ(Testing::ReadFile(Path("first.jsonl")), "{\"t\":0.0000,\"frame\":0,\"event\":\"one\"}\n");
            EXPECT_EQ(Testing::ReadFile(Path("second.jsonl")), "{\"t\":0.0000,\"frame\":0,\"event\":\"two\"}\n");
        }
    }
}
