// The title screen drawn in real windows of both shapes: its text panels span the portrait
// layout, which fills a portrait window and stands centred in a landscape one (colours
// checked loosely, never pixel for pixel).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

#include "support/Process.h"

namespace
{
    struct Shot
    {
        int Width = 0, Height = 0;
        unsigned char* Data = nullptr;
        ~Shot() { stbi_image_free(Data); }
        // The share of pixels in [x0, x1) x [y0, y1) (from the top-left) that look like the
        // title's panels: the dark blue-grey tint over the green ground.
        [[nodiscard]] double PanelShare(int x0, int y0, int x1, int y1) const
        {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    const unsigned char* p = Data + 4 * (y * Width + x);
                    n += (p[0] < 95 && p[1] >= 60 && p[1] < 115 && p[2] < 95 && p[1] > p[2]) ? 1 : 0;
                }
            return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
        }
    };

    void Capture(const std::string& window, Shot& shot)
    {
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the system's GL libraries, in sanitizer builds
        const std::string folder = TestSupport::MakeTempFolder("vardok-shape");
        const std::string file = folder + "/shot.png";
        const auto result = TestSupport::RunProgram(
            "xvfb-run", {"-a", "-s", "-screen 0 1920x1080x24", TestSupport::VardokPath(), "--window", window, "--dt",
                         "0.05", "--screenshot-at", "2", "--screenshot", file, "--exit-after", "2.1", "--prefs", folder});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        int channels = 0;
        shot.Data = stbi_load(file.c_str(), &shot.Width, &shot.Height, &channels, 4);
        ASSERT_NE(shot.Data, nullptr) << "no PNG at " << file;
    }
}

TEST(WindowShapesRender, TheTitlePanelsFillAPortraitWindowAndStandCentredInALandscapeOne)
{
    {
        Shot portrait;
        Capture("540x960", portrait);
        ASSERT_EQ(portrait.Width, 540);
        // The lower panel (behind "TAP TO START"), across the window bar a small margin.
        EXPECT_GT(portrait.PanelShare(30, 628, 510, 636), 0.9) << "panel across the portrait window";
    }
    Shot landscape;
    Capture("1920x1080", landscape);
    ASSERT_EQ(landscape.Width, 1920);
    ASSERT_EQ(landscape.Height, 1080);
    // Scale 0.5625: the 1080-unit layout is 607.5 px wide from x = 656, the panels inset 30
    // units; the lower panel's top rows lie from about 703 px down from the top.
    EXPECT_GT(landscape.PanelShare(690, 710, 1230, 720), 0.9) << "panel in the centred column";
    EXPECT_LT(landscape.PanelShare(100, 710, 600, 720), 0.1) << "no panel left of the column";
    EXPECT_LT(landscape.PanelShare(1320, 710, 1820, 720), 0.1) << "no panel right of the column";
}
