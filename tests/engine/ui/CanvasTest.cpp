// Canvas scaling from the reference resolution, world-space placement and drawing order.
#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Mode comes last and has a default, so the rows that blend width and height can leave it
        // out. Name becomes part of the test name, so it must be unique and made of letters,
        // digits or underscores.
        struct ScaleCase
        {
            const char* Name;
            int Width;
            int Height;
            float Match;
            float Scale;
            glm::vec2 Size;
            CanvasScreenMatch Mode = CanvasScreenMatch::MatchWidthOrHeight;
        };

        // The two ratios are width / 1080 and height / 1920, and Size is the screen divided by the
        // scale. Match 0 takes the width ratio, match 1 the height ratio, and values between blend
        // them geometrically: for 1080 x 2160 at 0.5 that is sqrt(1 * 1.125) = 1.06066, so 1080
        // becomes 1018.23 units. Expand takes the smaller ratio and Shrink the larger, both
        // whatever the match: ExpandTaller has match 1 and still scales by 1, not 1.25.
        const ScaleCase ScaleCases[] = {
            {"Reference", 1080, 1920, 0.0f, 1.0f, {1080, 1920}},
            {"HalfSize", 540, 960, 0.0f, 0.5f, {1080, 1920}},
            {"HalfSizeMatchHeight", 540, 960, 1.0f, 0.5f, {1080, 1920}},
            {"TallerMatchWidth", 1080, 2400, 0.0f, 1.0f, {1080, 2400}},
            {"TallerMatchHeight", 1080, 2400, 1.0f, 1.25f, {864, 1920}},
            {"TallerBlend", 1080, 2160, 0.5f, 1.0606602f, {1018.2338f, 2036.4675f}},
            {"LandscapeMatchWidth", 1920, 1080, 0.0f, 1.7777778f, {1080, 607.5f}},
            {"MatchClampedAboveOne", 1080, 2400, 3.0f, 1.25f, {864, 1920}},
            // Expand: the shorter side decides, and the whole reference stays on screen.
            {"ExpandReference", 1080, 1920, 0.0f, 1.0f, {1080, 1920}, CanvasScreenMatch::Expand},
            {"ExpandHalfSize", 540, 960, 0.0f, 0.5f, {1080, 1920}, CanvasScreenMatch::Expand},
            {"ExpandTaller", 1080, 2400, 1.0f, 1.0f, {1080, 2400}, CanvasScreenMatch::Expand},
            {"ExpandLandscape", 1920, 1080, 0.0f, 0.5625f, {3413.3333f, 1920}, CanvasScreenMatch::Expand},
            {"ExpandTablet", 1536, 2048, 0.0f, 1.0666667f, {1440, 1920}, CanvasScreenMatch::Expand},
            {"ShrinkLandscape", 1920, 1080, 1.0f, 1.7777778f, {1080, 607.5f}, CanvasScreenMatch::Shrink},
        };

        class ScaleTable : public UiTest, public ::testing::WithParamInterface<ScaleCase>
        {
        };
    }

    TEST_P(ScaleTable, ScalerMapsTheScreenToCanvasUnits)
    {
        const ScaleCase& c = GetParam();
        // The screen size is set before the canvas is made, so scale and size are worked out for
        // this row's resolution.
        Screen::Current().Resize(c.Width, c.Height);
        auto& canvas = *MakeCanvas("Canvas").GetComponent<Canvas>();
        canvas.MatchWidthOrHeight = c.Match;
        canvas.ScreenMatchMode = c.Mode;
        EXPECT_NEAR(canvas.ScaleFactor(), c.Scale, 1e-4f);
        ExpectNear(canvas.Size(), c.Size, 1e-2f);
        // The root's rectangle is the canvas, and its full stretch covers the screen.
        const RectTransform& full = MakeRect(canvas.Owner(), "Full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Goes the other way round, from canvas units back to pixels: whatever the scale, the
        // stretched rectangle must come out as the screen's own width and height.
        const PixelRect r = full.ScreenRect();
        ExpectNear({r.X, r.Y}, {0, 0}, 1e-2f);
        ExpectNear({r.Width, r.Height}, {static_cast<float>(c.Width), static_cast<float>(c.Height)}, 1e-2f);
    }

    INSTANTIATE_TEST_SUITE_P(Screens, ScaleTable, ::testing::ValuesIn(ScaleCases),
                             [](const auto& info) { return std::string(info.param.Name); });

    // The 200 x 50 rectangle is mapped onto 2 x 0.5 world units, 0.01 per canvas unit, and is
    // centred on the label at (10, 3, 5). That gives x from 9 to 11 and y from 2.75 to 3.25.
    TEST_F(UiTest, WorldSpaceCanvasSpansItsWorldSizeAboveItsObject)
    {
        GameObject& unit = scene.CreateObject("Unit");
        unit.GetTransform().LocalPosition = {10.0f, 0.0f, 5.0f};
        GameObject& label = unit.CreateChild("Label");
        auto& root = label.AddComponent<RectTransform>();
        root.SizeDelta = {200.0f, 50.0f};
        auto& canvas = label.AddComponent<Canvas>();
        canvas.RenderMode = CanvasRenderMode::WorldSpace;
        canvas.WorldSize = {2.0f, 0.5f};
        label.GetTransform().LocalPosition = {0.0f, 3.0f, 0.0f};

        // The screen scaler has no say in world space; the size comes from WorldSize alone.
        EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
        const glm::mat4 toWorld = canvas.CanvasToWorldMatrix();
        const glm::vec3 bottomLeft(toWorld * glm::vec4(0, 0, 0, 1));
        const glm::vec3 topRight(toWorld * glm::vec4(200, 50, 0, 1));
        EXPECT_NEAR(bottomLeft.x, 9.0f, 1e-4f);
        EXPECT_NEAR(bottomLeft.y, 2.75f, 1e-4f);
        EXPECT_NEAR(topRight.x, 11.0f, 1e-4f);
        EXPECT_NEAR(topRight.y, 3.25f, 1e-4f);
        EXPECT_NEAR(topRight.z, 5.0f, 1e-4f);

        // A fill bar along the left half of the label lands on the left half in the world.
        const RectTransform& fill = MakeRect(label, "Fill", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Read from right to left: the corner goes from the bar's own space to canvas units, then
        // to the world. The bar ends at canvas (100, 50), which is world x = 9 + 100 * 0.01 = 10.
        const glm::vec3 fillRight(toWorld * fill.LocalToCanvasMatrix() * glm::vec4(fill.Rect().Max(), 0, 1));
        EXPECT_NEAR(fillRight.x, 10.0f, 1e-4f);
        EXPECT_NEAR(fillRight.y, 3.25f, 1e-4f);
    }

    TEST_F(UiTest, DrawOrderFollowsSortingOrderThenEnableOrder)
    {
        Canvas* front = MakeCanvas("Front", 5).GetComponent<Canvas>();
        Canvas* backA = MakeCanvas("BackA", 0).GetComponent<Canvas>();
        Canvas* backB = MakeCanvas("BackB", 0).GetComponent<Canvas>();
        // The list runs from back to front. Front was created first, yet its order of 5 puts it
        // last; the two equal canvases keep the order in which they were enabled.
        EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{backA, backB, front}));

        backA->SetEnabled(false);
        EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{backB, front}));
        backA->SetEnabled(true);  // enabled again: now the later of the two
        EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{backB, backA, front}));

        // Deactivating the object takes its canvas out of the list just as disabling the component
        // does, and so does destroying the object below.
        front->Owner().SetActive(false);
        EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{backB, backA}));
        Destroy(backB->Owner().Self());
        EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{backA}));
    }

    TEST_F(UiTest, NestedCanvasIsHiddenWithTheCanvasAboveIt)
    {
        GameObject& outer = MakeCanvas("Outer");
        GameObject& innerObject = outer.CreateChild("Inner");
        innerObject.AddComponent<RectTransform>();
        auto& inner = innerObject.AddComponent<Canvas>();
        // With a raycaster of its own, the inner canvas could take hits, so the final check fails
        // it only because the outer canvas is hidden.
        innerObject.AddComponent<GraphicRaycaster>();
        EXPECT_TRUE(inner.IsVisible());
        EXPECT_FALSE(inner.IsRootCanvas());
        outer.GetComponent<Canvas>()->SetEnabled(false);
        // The inner canvas is still enabled itself; visibility also depends on the canvases above
        // it.
        EXPECT_FALSE(inner.IsVisible());
        EXPECT_FALSE(inner.TakesPointerHits());
    }
}
