// The windowed game under a virtual X server: the showcase scene and its start screen reach
// the picture (colours checked loosely, never pixel for pixel).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/Process.h"

namespace
{
    struct Picture
    {
        int Width = 0, Height = 0;
        unsigned char* Data = nullptr;
        ~Picture() { stbi_image_free(Data); }
        // (x, y) from the top-left, as image viewers count.
        [[nodiscard]] const unsigned char* At(int x, int y) const { return Data + 4 * (y * Width + x); }
    };

    bool Near(const unsigned char* p, int r, int g, int b, int tolerance = 40)
    {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }

    // How many pixels of the rectangle are close to the colour.
    int Count(const Picture& pic, int x0, int y0, int x1, int y1, int r, int g, int b)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Near(pic.At(x, y), r, g, b) ? 1 : 0;
        return n;
    }
}

TEST(ShowcaseRender, GroundPrimitivesAndStartScreenTextAppear)
{
    // In sanitizer builds: the system's GL and D-Bus libraries keep allocations past exit (in
    // drivers unloaded by then), which leak checking in the windowed child would report.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    const std::string folder = TestSupport::MakeTempFolder("vardok-shot");
    const std::string shot = folder + "/shot.png";
    const auto result = TestSupport::RunProgram(
        "xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", TestSupport::VardokPath(), "--scene", "scenes/showcase.json",
                     "--screenshot-at", "1", "--screenshot", shot, "--exit-after", "1.5", "--prefs", folder});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;

    Picture pic;
    int channels = 0;
    pic.Data = stbi_load(shot.c_str(), &pic.Width, &pic.Height, &channels, 4);
    ASSERT_NE(pic.Data, nullptr) << "no PNG at " << shot;
    ASSERT_EQ(pic.Width, 540);
    ASSERT_EQ(pic.Height, 960);

    // The green ground fills the lower middle, away from the primitives and the text's panels.
    EXPECT_GT(Count(pic, 20, 560, 90, 600, 90, 205, 95), 2000) << "ground";
    // The blue box stands right of centre in the upper half of the ground.
    EXPECT_GT(Count(pic, 340, 300, 450, 420, 35, 140, 230), 1500) << "blue primitive";
    // "TAP TO START" is white text across the middle of the lower half.
    EXPECT_GT(Count(pic, 90, 650, 450, 710, 255, 255, 255), 1500) << "start screen text";
}
