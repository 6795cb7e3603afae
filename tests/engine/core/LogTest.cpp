// Log: exact message text to sinks, console rendering of colour tags, sink removal.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine
{
    namespace
    {
        // Shared by the tests below, which expect it unchanged in sinks, without tags from
        // StripTags and with escapes from ToAnsi.
        const std::string SpawnerFailure =
            "<color=darkblue>LevelSpawner:</color> Addresables load operation failed";

        TEST(Log, SinksReceiveExactTextAndLevel)
        {
            ScopedLogCapture capture;
            Log::Error(SpawnerFailure);
            Log::Warning("w <b>bold</b>");
            Log::Info("");
            // Comparing the whole list checks order and level as well as text, and that nothing
            // else was logged. Tags reach sinks untouched, and an empty message still makes a
            // record.
            const std::vector<LogRecord> expected = {
                {LogLevel::Error, SpawnerFailure}, {LogLevel::Warning, "w <b>bold</b>"}, {LogLevel::Info, ""}};
            EXPECT_EQ(capture.Records(), expected);
        }

        TEST(Log, RemovedSinkGetsNothingAndOtherSinksStay)
        {
            ScopedLogCapture outer;
            int inner = 0;
            // The sink holds a reference to the counter, so it must be removed before the counter
            // goes out of scope.
            const Log::SinkId id = Log::AddSink([&](LogLevel, const std::string&) { ++inner; });
            Log::Info("one");
            Log::RemoveSink(id);
            Log::Info("two");
            EXPECT_EQ(inner, 1);
            EXPECT_EQ(outer.Messages(LogLevel::Info), (std::vector<std::string>{"one", "two"}));
        }

        TEST(Log, SilencedConsoleWritesNothingAndIsRestored)
        {
            // The console switch is shared by the whole process. It is forced on here so that its
            // return after the capture can be seen, and the earlier setting is put back at the
            // end.
            const bool before = Log::ConsoleEnabled();
            Log::SetConsoleEnabled(true);
            {
                // The argument true silences the console for the life of the capture. The inner
                // block ends that life before the switch is checked again.
                ScopedLogCapture capture(true);
                testing::internal::CaptureStderr();
                Log::Error(SpawnerFailure);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            }
            EXPECT_TRUE(Log::ConsoleEnabled());
            // gtest allows one stderr capture at a time, so the first had to be collected before
            // this one starts.
            testing::internal::CaptureStderr();
            Log::Warning(SpawnerFailure);
            const std::string console = testing::internal::GetCapturedStderr();
            // The two halves of the message are searched for separately, so the test passes
            // whether or not the console puts escapes between them.
            EXPECT_NE(console.find("LevelSpawner:"), std::string::npos) << console;
            EXPECT_NE(console.find("Addresables load operation failed\n"), std::string::npos) << console;
            EXPECT_EQ(console.find("<color"), std::string::npos) << console;
            Log::SetConsoleEnabled(before);
        }

        struct AnsiCase
        {
            std::string Message;
            std::string Ansi;
        };

        // Closing a colour goes back to the one around it: after the inner cyan ends, grey (90) is
        // written again, and only the outer closing tag writes the default (39). A text with at
        // least one tag turned into an escape ends in a full reset, even if the tag was never
        // closed, while plain text gets none.
        TEST(Log, ColourAndBoldTagsBecomeAnsiEscapes)
        {
            // Hex colours map to the 6x6x6 cube of the 256-colour palette, numbered 16 + 36r + 6g
            // + b. For #ff8800 the steps are 5, 2 and 0, which gives 16 + 180 + 12 = 208; the last
            // two digits of an eight-digit colour have no effect. Unknown names and malformed hex
            // give the default colour, and tags that are unfinished, unmatched or of another kind
            // stay as text.
            const std::vector<AnsiCase> cases = {
                {SpawnerFailure, "\x1b[34mLevelSpawner:\x1b[39m Addresables load operation failed\x1b[0m"},
                {"<color=red>x</color>", "\x1b[91mx\x1b[39m\x1b[0m"},
                {"<color=\"yellow\">x</color>", "\x1b[93mx\x1b[39m\x1b[0m"},
                {"<color=Orange>x</color>", "\x1b[38;5;208mx\x1b[39m\x1b[0m"},
                {"<color=#ff8800>x</color>", "\x1b[38;5;208mx\x1b[39m\x1b[0m"},
                {"<color=#00ff00ff>x</color>", "\x1b[38;5;46mx\x1b[39m\x1b[0m"},
                {"<color=grey>a<color=cyan>b</color>c</color>d",
                 "\x1b[90ma\x1b[96mb\x1b[90mc\x1b[39md\x1b[0m"},
                {"<b>x</b> y", "\x1b[1mx\x1b[22m y\x1b[0m"},
                {"<color=puce>x</color>", "\x1b[39mx\x1b[39m\x1b[0m"},
                {"<color=#12>x", "\x1b[39mx\x1b[0m"},
                {"plain", "plain"},
                {"a < b > c </color> </b> <i>i</i>", "a < b > c </color> </b> <i>i</i>"},
                {"a < <b>b", "a < \x1b[1mb\x1b[0m"},
                {"<color=red", "<color=red"},
            };
            for (const AnsiCase& c : cases)
                EXPECT_EQ(Log::ToAnsi(c.Message), c.Ansi) << c.Message;
        }

        TEST(Log, StripTagsKeepsTheText)
        {
            EXPECT_EQ(Log::StripTags(SpawnerFailure), "LevelSpawner: Addresables load operation failed");
            // The short hex form counts as a colour tag and goes, while the italic tag is not one
            // of the known tags and stays.
            EXPECT_EQ(Log::StripTags("<b><color=#fff>x</color></b> <i>y</i>"), "x <i>y</i>");
        }
    }
}
