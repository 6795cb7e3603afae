// Image fills and slider values as the renderer and the HUD see them.
#include <vector>

#include "engine/ui/Slider.h"

#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Shoelace sum: half the total of the cross products of neighbouring vertices, positive
        // for a counter-clockwise outline and negative for a clockwise one, so one comparison
        // checks both size and winding. The unit square (0,0), (1,0), (1,1), (0,1) gives terms 0,
        // 1, 1, 0, and half of 2 is 1.
        float SignedArea(const std::vector<glm::vec2>& polygon)
        {
            float area = 0.0f;
            for (std::size_t i = 0; i < polygon.size(); ++i)
            {
                const glm::vec2 a = polygon[i];
                // The modulo pairs the last vertex with the first, because the closing edge is not
                // stored in the polygon but has a term of its own.
                const glm::vec2 b = polygon[(i + 1) % polygon.size()];
                area += a.x * b.y - b.x * a.y;
            }
            return area * 0.5f;
        }

        struct FillCase
        {
            const char* Name;
            ImageType Type;
            FillMethod Method;
            // Read together with Method: the rows use 0 for left and 1 for right when horizontal,
            // 0 for bottom and 1 for top when vertical, and 0 bottom, 1 right, 2 top when radial.
            int Origin;
            bool Clockwise;
            float Amount;
            float Area;      // of a 200 x 200 image
            glm::vec2 Min;   // bounds of the visible part, local units (pivot at the centre)
            glm::vec2 Max;
        };

        // The Simple row has an amount of 0.3 and still expects all 40000, since the amount counts
        // only for Filled images. RadialEighthFromRightCounter sweeps 45 degrees up from the
        // right, the triangle (0,0), (100,0), (100,100) of area 5000. RadialThreeQuarters loses
        // only its top left quadrant, so its bounds equal the whole image and the area alone tells
        // them apart.
        const FillCase FillCases[] = {
            {"Simple", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f, 40000, {-100, -100}, {100, 100}},
            {"HorizontalFromLeft", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.25f, 10000, {-100, -100}, {-50, 100}},
            {"HorizontalFromRight", ImageType::Filled, FillMethod::Horizontal, 1, true, 0.25f, 10000, {50, -100}, {100, 100}},
            {"VerticalFromBottom", ImageType::Filled, FillMethod::Vertical, 0, true, 0.5f, 20000, {-100, -100}, {100, 0}},
            {"VerticalFromTop", ImageType::Filled, FillMethod::Vertical, 1, true, 0.75f, 30000, {-100, -50}, {100, 100}},
            {"RadialQuarterFromTopClockwise", ImageType::Filled, FillMethod::Radial360, 2, true, 0.25f, 10000, {0, 0}, {100, 100}},
            {"RadialHalfFromBottomClockwise", ImageType::Filled, FillMethod::Radial360, 0, true, 0.5f, 20000, {-100, -100}, {0, 100}},
            {"RadialHalfFromBottomCounter", ImageType::Filled, FillMethod::Radial360, 0, false, 0.5f, 20000, {0, -100}, {100, 100}},
            {"RadialEighthFromRightCounter", ImageType::Filled, FillMethod::Radial360, 1, false, 0.125f, 5000, {0, 0}, {100, 100}},
            {"RadialThreeQuarters", ImageType::Filled, FillMethod::Radial360, 2, true, 0.75f, 30000, {-100, -100}, {100, 100}},
            {"OverfilledIsWhole", ImageType::Filled, FillMethod::Radial360, 0, true, 1.5f, 40000, {-100, -100}, {100, 100}},
        };

        class FillTable : public UiTest, public ::testing::WithParamInterface<FillCase>
        {
        };
    }

    TEST_P(FillTable, VisiblePolygonCoversTheFilledPart)
    {
        const FillCase& c = GetParam();
        Image& image = MakeImageAt(MakeCanvas("Canvas"), "Fill", {540, 960}, {200, 200});
        image.Type = c.Type;
        image.Method = c.Method;
        image.FillOrigin = c.Origin;
        image.FillClockwise = c.Clockwise;
        image.FillAmount = c.Amount;
        std::vector<glm::vec2> polygon;
        image.VisiblePolygon(polygon);
        // Fatal on purpose: polygon[0] is read below, and fewer than three vertices enclose no
        // area.
        ASSERT_GE(polygon.size(), 3u);
        EXPECT_NEAR(SignedArea(polygon), c.Area, 1.0f);  // positive: counter-clockwise
        // The bounds start from a real vertex, not from zero. HorizontalFromLeft ends at x = -50,
        // and a zero start would wrongly stretch its maximum to 0.
        glm::vec2 min = polygon[0];
        glm::vec2 max = polygon[0];
        for (glm::vec2 p : polygon)
        {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        ExpectNear(min, c.Min, 1e-2f);
        ExpectNear(max, c.Max, 1e-2f);
    }

    // The row's Name becomes the test's suffix, so it has to be unique in the table and made of
    // letters, digits or underscores only.
    INSTANTIATE_TEST_SUITE_P(Fills, FillTable, ::testing::ValuesIn(FillCases),
                             [](const auto& info) { return std::string(info.param.Name); });

    TEST_F(UiTest, EmptyFillShowsNothing)
    {
        Image& image = MakeImageAt(MakeCanvas("Canvas"), "Fill", {540, 960}, {200, 200});
        image.Type = ImageType::Filled;
        image.FillAmount = 0.0f;
        // A leftover point goes in first, so the test also shows that VisiblePolygon empties the
        // caller's vector when there is nothing to draw.
        std::vector<glm::vec2> polygon{{1, 1}};
        image.VisiblePolygon(polygon);
        EXPECT_TRUE(polygon.empty());
    }

    TEST_F(UiTest, SliderClampsItsValueAndStretchesItsFill)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        // The bar is 400 wide around x = 540, so it runs from 340 to 740; the expected fill edges
        // below are measured from these two ends.
        RectTransform& bar = MakeRect(canvas, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
        // With anchors at 0 and 1 and no extra size, the fill covers the whole bar until the
        // slider narrows it.
        RectTransform& fill = MakeRect(bar.Owner(), "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto& slider = bar.Owner().AddComponent<Slider>();
        slider.FillRect = PtrOf(&fill);

        slider.SetValue(0.25f);
        // A quarter of 400 is 100, growing from the bar's left edge at 340.
        EXPECT_NEAR(fill.CanvasRect().Size.x, 100.0f, 1e-3f);
        EXPECT_NEAR(fill.CanvasRect().Min.x, 340.0f, 1e-3f);

        slider.SetValue(-0.25f);  // below the range: shown at its lowest position
        EXPECT_EQ(slider.Value(), 0.0f);
        EXPECT_NEAR(fill.CanvasRect().Size.x, 0.0f, 1e-3f);

        // The fields are plain assignments; the layout is checked only after a later SetValue,
        // which applies the new direction.
        slider.Direction = SliderDirection::RightToLeft;
        slider.SetValue(3.0f);
        // The range not yet being changed, it is 0 to 1, and 3 is stored as 1 just as -0.25 was
        // stored as 0.
        EXPECT_EQ(slider.Value(), 1.0f);
        slider.SetValue(0.5f);
        // Half of 400 measured from the right end: the fill runs from 540 to 740.
        EXPECT_NEAR(fill.CanvasRect().Min.x, 540.0f, 1e-3f);
        EXPECT_NEAR(fill.CanvasRect().Max().x, 740.0f, 1e-3f);

        // Both limits go in before SetValue, as the old maximum of 1 would clamp 15. In the range
        // 10 to 20 it lies at (15 - 10) / 10 = 0.5, and the vertical direction turns that into 20
        // of the bar's 40 units of height.
        slider.MinValue = 10.0f;
        slider.MaxValue = 20.0f;
        slider.Direction = SliderDirection::BottomToTop;
        slider.SetValue(15.0f);
        EXPECT_EQ(slider.NormalizedValue(), 0.5f);
        EXPECT_NEAR(fill.CanvasRect().Size.y, 20.0f, 1e-3f);
    }
}
