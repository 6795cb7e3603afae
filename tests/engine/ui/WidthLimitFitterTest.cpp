// The width limit: a stretched panel narrows about its pivot on wide screens, spans its
// anchors again on narrow ones, and a limit of 0 leaves it alone.
#include "UiFixture.h"
#include "engine/ui/WidthLimitFitter.h"

namespace Engine::Testing
{
    TEST_F(UiTest, AStretchedPanelKeepsItsWidthLimitCentredWhateverTheScreen)
    {
        struct Case
        {
            const char* Name;
            int Width, Height;
            // Largest width as a share of the screen's height. On 1920 x 1080, 0.5625 allows 1080
            // * 0.5625 = 607.5 pixels, which leaves (1920 - 607.5) / 2 = 656.25 on the left.
            float MaxWidthRatio;
            float Left, PanelWidth;  // pixels
        };
        const Case cases[] = {
            {"portrait at the limit", 1080, 1920, 0.5625f, 0.0f, 1080.0f},
            {"landscape", 1920, 1080, 0.5625f, 656.25f, 607.5f},
            {"narrower than the limit", 1080, 2400, 0.5625f, 0.0f, 1080.0f},
            {"square, wider limit", 1000, 1000, 0.8f, 100.0f, 800.0f},
            {"no limit", 1920, 1080, 0.0f, 0.0f, 1920.0f},
        };
        // One panel and one fitter serve all rows in turn, so a row also shows that Fit can undo
        // the narrowing of the row before: after 607.5 the next one is back at 1080.
        GameObject& root = MakeCanvas("Canvas");
        root.GetComponent<Canvas>()->ScreenMatchMode = CanvasScreenMatch::Expand;
        RectTransform& panel = MakeRect(root, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto& fitter = panel.Owner().AddComponent<WidthLimitFitter>();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // The size and the ratio are set before Fit is called by hand; no frame runs here that
            // would do it.
            Screen::Current().Resize(c.Width, c.Height);
            fitter.MaxWidthRatio = c.MaxWidthRatio;
            fitter.Fit();
            const PixelRect r = panel.ScreenRect();
            EXPECT_NEAR(r.X, c.Left, 0.01f);
            EXPECT_NEAR(r.Width, c.PanelWidth, 0.01f);
            EXPECT_NEAR(r.Y, 0.0f, 0.01f);
            EXPECT_NEAR(r.Height, static_cast<float>(c.Height), 0.01f);
        }
    }
}
