// Latching raw pointer events into per-frame states.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Input.h"

namespace Engine
{
    namespace
    {
        // Checks that Input gathers raw pointer events and publishes them when BeginFrame is
        // called. A table of event sequences drives one parameterized test, which reports a
        // frame's events, begins the frame and compares the resulting flags. Separate tests cover
        // positions and deltas, replacing the current instance, and the lifetime of a UI claim.
        enum class Raw
        {
            Press,
            Move,
            Release
        };

        // Down and Up are edges that last one frame, while Held is the state after the frame's
        // last event. Down and Up can therefore both be true, with Held either way.
        struct FrameStates
        {
            bool Down;
            bool Up;
            bool Held;
            friend bool operator==(const FrameStates&, const FrameStates&) = default;
        };

        // Frames and Expected run in parallel: the test reads Expected at each index of Frames, so
        // it needs at least as many entries. Name becomes part of the test name and must be unique
        // and valid there.
        struct LatchCase
        {
            const char* Name;
            std::vector<std::vector<Raw>> Frames;  // events reported before each frame
            std::vector<FrameStates> Expected;
        };

        // Event order within a frame decides Held: press then release ends false, while release
        // then press on a held pointer ends true with both edges set. A repeated press or release
        // makes no edge.
        const LatchCase LatchCases[] = {
            {"PressThenHold", {{Raw::Press}, {}, {}}, {{true, false, true}, {false, false, true}, {false, false, true}}},
            {"PressThenRelease", {{Raw::Press}, {Raw::Release}, {}}, {{true, false, true}, {false, true, false}, {false, false, false}}},
            {"PressAndReleaseInOneFrame", {{Raw::Press, Raw::Release}, {}}, {{true, true, false}, {false, false, false}}},
            {"ReleaseAndPressInOneFrame", {{Raw::Press}, {Raw::Release, Raw::Press}, {}},
             {{true, false, true}, {true, true, true}, {false, false, true}}},
            {"SecondPressWhileDownIsNoPress", {{Raw::Press}, {Raw::Press}}, {{true, false, true}, {false, false, true}}},
            {"ReleaseWhileUpIsNoRelease", {{Raw::Release}, {}}, {{false, false, false}, {false, false, false}}},
            {"MovesAloneChangeNoState", {{Raw::Move, Raw::Move}}, {{false, false, false}}},
        };

        class LatchTable : public ::testing::TestWithParam<LatchCase>
        {
        };
    }

    TEST_P(LatchTable, FrameStatesFollowTheEventsReportedBeforeEachFrame)
    {
        // One Input lives through the whole sequence, so a later frame depends on the state left
        // by earlier ones.
        Input input;
        const LatchCase& c = GetParam();
        for (std::size_t frame = 0; frame < c.Frames.size(); ++frame)
        {
            for (Raw e : c.Frames[frame])
            {
                if (e == Raw::Press)
                    input.Press({1.0f, 2.0f});
                else if (e == Raw::Move)
                    input.Move({3.0f, 4.0f});
                else
                    input.Release({5.0f, 6.0f});
            }
            input.BeginFrame();
            const FrameStates actual{input.GetPointerDown(), input.GetPointerUp(), input.GetPointer()};
            EXPECT_EQ(actual, c.Expected[frame]) << "frame " << frame;
            // The touch count follows Held, not Down: a press and release within one frame gives
            // 0.
            EXPECT_EQ(input.TouchCount(), actual.Held ? 1 : 0);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Sequences, LatchTable, ::testing::ValuesIn(LatchCases),
                             [](const auto& info) { return std::string(info.param.Name); });

    TEST(Input, PositionsChangeOnlyWhenAFrameBegins)
    {
        Input input;
        input.Press({10.0f, 20.0f});
        input.Move({30.0f, 40.0f});
        // The events are reported but not yet published, so the position is still the initial
        // zero.
        EXPECT_EQ(input.Position(), glm::vec2(0.0f));
        input.BeginFrame();
        EXPECT_EQ(input.Position(), glm::vec2(30.0f, 40.0f));
        EXPECT_EQ(input.PressPosition(), glm::vec2(10.0f, 20.0f));
        // Delta is measured from the previous frame's position, here zero, and not from the press,
        // which would give (20, 20).
        EXPECT_EQ(input.Delta(), glm::vec2(30.0f, 40.0f));

        input.Release({50.0f, 45.0f});
        input.BeginFrame();
        EXPECT_EQ(input.ReleasePosition(), glm::vec2(50.0f, 45.0f));
        EXPECT_EQ(input.PressPosition(), glm::vec2(10.0f, 20.0f));  // kept from the press
        // From (30, 40) to (50, 45). The next frame has no events, so its delta falls to zero.
        EXPECT_EQ(input.Delta(), glm::vec2(20.0f, 5.0f));
        input.BeginFrame();
        EXPECT_EQ(input.Delta(), glm::vec2(0.0f));
    }

    TEST(Input, CurrentCanBeReplacedAndPutBack)
    {
        auto mine = std::make_shared<Input>();
        Input::SetCurrent(mine);
        EXPECT_EQ(&Input::Current(), mine.get());
        // Null does not leave Current empty: it still returns a usable instance, which is no
        // longer the one set above.
        Input::SetCurrent(nullptr);
        EXPECT_NE(&Input::Current(), mine.get());
        EXPECT_FALSE(Input::Current().GetPointer());
    }

    TEST(Input, AClaimLastsUntilTheFrameAfterTheRelease)
    {
        Input input;
        input.Press({1, 1});
        input.BeginFrame();
        EXPECT_FALSE(input.ClaimedByUI());
        // The claim outlives the frame it was made in and covers the release frame too. It ends
        // with the following BeginFrame.
        input.Claim();
        input.Move({5, 5});
        input.BeginFrame();
        EXPECT_TRUE(input.ClaimedByUI());
        input.Release({5, 5});
        input.BeginFrame();
        EXPECT_TRUE(input.ClaimedByUI()) << "the release belongs to the claimed gesture";
        EXPECT_TRUE(input.GetPointerUp()) << "the UI still sees it";
        input.BeginFrame();
        EXPECT_FALSE(input.ClaimedByUI());
        input.Claim();
        // Reset drops a claim immediately, with no release or new frame needed.
        input.Reset();
        EXPECT_FALSE(input.ClaimedByUI());
    }
}
