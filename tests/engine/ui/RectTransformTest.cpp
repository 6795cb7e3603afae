// Layout of rect transforms: anchors and pivots to rectangles, keeping anchored positions
// across parent changes, and screen points to local points.
#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace Engine::Testing
{
    namespace
    {
        // Checks the conversions between a RectTransform's layout fields, its rectangle in canvas
        // units, its Transform and screen pixels. Tests build elements under a canvas with the
        // fixture's helpers and compare rectangles worked out by hand. Some then resize the screen
        // or edit the Transform, to show which values are kept and which are recomputed. The last
        // ones go the other way, from a screen point to a point relative to the element's pivot.
        struct RectCase
        {
            const char* Name;
            RectLayout Layout;
            UIRect Expected;  // in canvas space of a 1080 x 1920 canvas
        };

        // Size is the anchor span times the parent size, plus SizeDelta. The pivot point lies at
        // the pivot's fraction of the anchor span, plus the anchored position. For
        // StretchInsetAndOffset the width is 1080 - 100 = 980 and the pivot x is 540 + 10 = 550,
        // so the left edge is 550 - 490 = 60.
        const RectCase RectCases[] = {
            {"CentredPoint", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {{490, 935}, {100, 50}}},
            {"FullStretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {{0, 0}, {1080, 1920}}},
            {"StretchInsetAndOffset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {-100, -200}}, {{60, 120}, {980, 1720}}},
            {"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}}, {{860, 1790}, {200, 100}}},
            {"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}}, {{0, 0}, {300, 300}}},
            {"TopBand", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {{0, 1770}, {1080, 150}}},
            {"PivotAtCornerOnCentre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}}, {{540, 960}, {100, 100}}},
            {"LeftHalfWithPivotRight", {{0, 0}, {0.5f, 1}, {1, 0.5f}, {-40, 0}, {0, 0}}, {{-40, 0}, {540, 1920}}},
        };

        // UiTest already derives from testing::Test, so the parameter comes from
        // WithParamInterface; TestWithParam would bring in a second Test base.
        class RectTable : public UiTest, public ::testing::WithParamInterface<RectCase>
        {
        };
    }

    TEST_P(RectTable, AnchorsAndPivotGiveTheCanvasRectangle)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        const RectTransform& rect = MakeRect(canvas, "Element", GetParam().Layout);
        const UIRect r = rect.CanvasRect();
        ExpectNear(r.Min, GetParam().Expected.Min);
        ExpectNear(r.Size, GetParam().Expected.Size);
        EXPECT_EQ(rect.AnchoredPosition(), GetParam().Layout.Anchored);
    }

    INSTANTIATE_TEST_SUITE_P(Layouts, RectTable, ::testing::ValuesIn(RectCases),
                             [](const auto& info) { return std::string(info.param.Name); });

    TEST_F(UiTest, NestedStretchFollowsItsParentRectangle)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& panel = MakeRect(canvas, "Panel", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}});
        // The panel covers (860, 1790) to (1060, 1890). The inner rectangle loses 20 units on both
        // axes around the same centre, which is 10 on each side.
        const RectTransform& inner = MakeRect(panel.Owner(), "Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
        const UIRect r = inner.CanvasRect();
        ExpectNear(r.Min, {870, 1800});
        ExpectNear(r.Size, {180, 80});
    }

    TEST_F(UiTest, AnchoredPositionIsKeptWhenTheCanvasChangesSize)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& top = MakeRect(canvas, "Top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {200, 100}});
        // The top anchor is at 1920 and the pivot at the element's top edge, so that edge lies at
        // 1920 - 30.
        EXPECT_NEAR(top.CanvasRect().Max().y, 1890.0f, 1e-3f);

        Screen::Current().Resize(1080, 2400);  // taller phone: the canvas grows to 2400 units
        EXPECT_NEAR(top.CanvasRect().Max().y, 2370.0f, 1e-3f);
        EXPECT_EQ(top.AnchoredPosition(), glm::vec2(0, -30));
        // The Transform follows the layout: the canvas centre moved up by 240.
        EXPECT_NEAR(top.GetTransform().LocalPosition.y, 1200.0f - 30.0f, 1e-3f);
    }

    TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& top = MakeRect(canvas, "Top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {200, 100}});
        // Writing the Transform directly is a supported way to move an element: the 50 units show
        // up in the anchored position and must survive the next layout.
        top.GetTransform().LocalPosition.x += 50.0f;
        EXPECT_EQ(top.AnchoredPosition(), glm::vec2(50, -30));

        Screen::Current().Resize(1080, 2400);
        EXPECT_EQ(top.AnchoredPosition(), glm::vec2(50, -30));
        // x is 540 + 50. y is 2400 - 30, less half the height of 100, which gives 2320.
        ExpectNear(top.CanvasRect().Center(), {590, 2320});
    }

    TEST_F(UiTest, AddedRectTransformKeepsWhereTheObjectIs)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& child = canvas.CreateChild("Child");
        child.GetTransform().LocalPosition = {100.0f, -40.0f, 0.0f};
        // Adding the component derives the anchored position from the existing Transform instead
        // of resetting it. LocalPosition counts from the canvas centre, so the centre lands at
        // (540 + 100, 960 - 40).
        auto& rect = child.AddComponent<RectTransform>();
        EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100, -40));
        ExpectNear(rect.CanvasRect().Center(), {640, 920});
    }

    TEST_F(UiTest, AuthoredAnchoredPositionWinsOverTheTransform)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& child = canvas.CreateChild("Child");
        child.GetTransform().LocalPosition = {100.0f, -40.0f, 0.0f};
        // The component is filled in before it is attached, and its creation step is run
        // separately afterwards. An anchored position authored by then takes precedence; otherwise
        // the Transform's (100, -40) would be kept, as in the test above.
        auto component = std::make_unique<RectTransform>();
        component->AnchorMin = component->AnchorMax = {0, 0};
        component->SetAuthoredAnchoredPosition({25, 35});
        auto& rect = static_cast<RectTransform&>(child.AddComponentDeferred(std::move(component)));
        child.RunCreated(rect);
        ExpectNear(rect.CanvasRect().Center(), {25, 35});
    }

    TEST_F(UiTest, ScreenRectScalesWithTheCanvas)
    {
        Screen::Current().Resize(540, 960);
        GameObject& canvas = MakeCanvas("Canvas");
        const RectTransform& rect = MakeRect(canvas, "Element", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}});
        // One pixel covers two canvas units here. The centre is at pixel (270, 480) and the size
        // is 50 x 25, so the corner is (270 - 25, 480 - 12.5).
        const PixelRect r = rect.ScreenRect();
        EXPECT_NEAR(r.X, 245.0f, 1e-3f);
        EXPECT_NEAR(r.Y, 467.5f, 1e-3f);
        EXPECT_NEAR(r.Width, 50.0f, 1e-3f);
        EXPECT_NEAR(r.Height, 25.0f, 1e-3f);
    }

    TEST_F(UiTest, ScreenPointToLocalPointFollowsPositionScaleAndRotation)
    {
        Screen::Current().Resize(540, 960);  // half the reference: 2 canvas units per pixel
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& rect = MakeRect(canvas, "Element", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {200, 100}});
        // Its pivot sits at canvas (640, 1060), pixel (320, 530).
        auto local = ScreenPointToLocalPointInRectangle(rect, {345.0f, 540.0f});
        ASSERT_TRUE(local.has_value());
        // Local points are in canvas units from the pivot: 25 and 10 pixels away become 50 and 20.
        ExpectNear(*local, {50, 20});
        EXPECT_TRUE(rect.ContainsScreenPoint({345.0f, 540.0f}));
        // Ten pixels left of the pivot is local x -20, and with the pivot at the lower left corner
        // that is outside.
        EXPECT_FALSE(rect.ContainsScreenPoint({310.0f, 540.0f}));

        rect.GetTransform().LocalScale = {2.0f, 2.0f, 1.0f};
        // The point is 100 canvas units right of the pivot, and dividing by the scale of 2 gives
        // 50.
        local = rect.ScreenPointToLocalPoint({370.0f, 530.0f});  // canvas (740, 1060)
        ASSERT_TRUE(local.has_value());
        ExpectNear(*local, {50, 0});

        // The scale goes back to one so that the next result shows the rotation alone.
        rect.GetTransform().LocalScale = glm::vec3(1.0f);
        rect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // local +x points up the screen
        local = rect.ScreenPointToLocalPoint({320.0f, 555.0f});  // canvas (640, 1110)
        ASSERT_TRUE(local.has_value());
        ExpectNear(*local, {50, 0});
    }

    TEST_F(UiTest, ScreenPointToLocalPointFailsEdgeOnOrOutsideAnOverlay)
    {
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& rect = MakeRect(canvas, "Element", {});
        // Turned by 90 degrees about y, the element's plane is seen edge-on, so a screen point has
        // no single matching point on it.
        rect.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        EXPECT_FALSE(rect.ScreenPointToLocalPoint({540.0f, 960.0f}).has_value());

        // This object has no canvas above it to relate screen pixels to.
        GameObject& loose = scene.CreateObject("Loose");
        const auto& free = loose.AddComponent<RectTransform>();
        EXPECT_FALSE(free.ScreenPointToLocalPoint({540.0f, 960.0f}).has_value());
        canvas.GetComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
        EXPECT_FALSE(rect.ScreenPointToLocalPoint({540.0f, 960.0f}).has_value());
    }

    // A floating joystick puts its base under the pointer with: local point of the panel
    // - (base's upper anchor) * panel size + (panel pivot) * panel size, as its anchored position.
    TEST_F(UiTest, LocalPointFormulaPutsAChildPivotUnderThePointer)
    {
        Screen::Current().Resize(540, 960);
        GameObject& canvas = MakeCanvas("Canvas");
        RectTransform& panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {30, 40}, {-100, 0}});
        RectTransform& base = MakeRect(panel.Owner(), "Base", {{0.2f, 0.3f}, {0.2f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {128, 128}});
        const glm::vec2 pointer{200.0f, 150.0f};

        // The pointer is at canvas (400, 300) and the panel's pivot at (300, 760), so the local
        // point is (100, -460).
        const auto local = panel.ScreenPointToLocalPoint(pointer);
        ASSERT_TRUE(local.has_value());
        const glm::vec2 size = panel.Size();
        // With a panel of 980 x 960 this gives x = 100 - 196 + 245 = 149 and y = -460 - 288 + 720
        // = -28. The formula moves the origin from the panel's pivot to the base's anchor. It
        // suits a base whose two anchors coincide.
        base.SetAnchoredPosition(*local - base.AnchorMax * size + panel.Pivot * size);

        const PixelRect r = base.ScreenRect();
        // The base has a centred pivot, so the middle of its screen rectangle is the pivot that
        // should lie under the pointer.
        ExpectNear({r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f}, pointer, 1e-2f);
    }
}
