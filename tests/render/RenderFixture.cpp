// Shared window, capture and colour helpers of the render tests.
#include "RenderFixture.h"

#include <filesystem>
#include <stdexcept>

#include <stb/stb_image.h>

namespace RenderTest
{
    // Static so that the tests of a suite share one window and renderer rather than opening them
    // again for each test.
    std::unique_ptr<Render::Window> RenderFixture::Window;
    std::unique_ptr<Render::Renderer> RenderFixture::Renderer;
    std::string RenderFixture::WindowError;

    Engine::Color Picture::At(glm::vec2 screen) const
    {
        // Points outside the picture take the nearest edge pixel. Callers check first that Pixels
        // is not empty.
        const int x = std::clamp(static_cast<int>(screen.x), 0, Width - 1);
        // Screen points count up from the bottom while rows are stored from the top, so y is
        // flipped: in a picture 480 high, 0 gives row 479 and 475 gives row 4.
        const int y = std::clamp(Height - 1 - static_cast<int>(screen.y), 0, Height - 1);
        const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    Picture LoadPng(const std::string& path)
    {
        Picture picture;
        int channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which matches the four bytes per
        // pixel that At steps by. On failure the picture comes back with empty Pixels.
        unsigned char* data = stbi_load(path.c_str(), &picture.Width, &picture.Height, &channels, 4);
        if (!data)
            return picture;
        picture.Pixels.assign(data, data + static_cast<std::size_t>(picture.Width) * picture.Height * 4);
        stbi_image_free(data);
        return picture;
    }

    void RenderFixture::SetUpTestSuite()
    {
        try
        {
            Window = std::make_unique<Render::Window>(Render::WindowOptions{270, 480, "render test", false, false});
            Renderer = std::make_unique<Render::Renderer>(*Window);
        }
        catch (const std::runtime_error& e)
        {
            // The error is kept as text because the failure is reported later, in the SetUp of
            // each test.
            WindowError = e.what();
        }
    }

    void RenderFixture::TearDownTestSuite()
    {
        // The renderer was built on the window, so it goes first.
        Renderer.reset();
        Window.reset();
    }

    void RenderFixture::SetUp()
    {
        ASSERT_TRUE(Window) << "the render tests need a display (run them under xvfb-run -a): " << WindowError;
        Window->PollEvents();
        Scene = std::make_unique<Engine::Scene>("RenderTest");
    }

    Picture RenderFixture::RenderAndCapture(const std::string& name)
    {
        Stats = Renderer->Draw(*Scene);
        const std::string path = (std::filesystem::path(VARDOK_BINARY_DIR) / (name + ".png")).string();
        // The frame is saved before Present. EXPECT is used because ASSERT can't return from a
        // function that gives back a value.
        EXPECT_TRUE(Renderer->SaveScreenshot(path));
        Window->Present();
        Picture picture = LoadPng(path);
        EXPECT_EQ(picture.Width, Window->DrawableSize().x) << path;
        EXPECT_EQ(picture.Height, Window->DrawableSize().y) << path;
        return picture;
    }

    // Needs both a minimum brightness and a lead over the other channels, so greys of any
    // brightness fail.
    bool IsReddish(const Engine::Color& c)
    {
        return c.r > 0.3f && c.r > c.g + 0.2f && c.r > c.b + 0.2f;
    }

    bool IsGreenish(const Engine::Color& c)
    {
        return c.g > 0.3f && c.g > c.r + 0.15f && c.g > c.b + 0.15f;
    }

    bool IsBluish(const Engine::Color& c)
    {
        return c.b > 0.3f && c.b > c.r + 0.2f && c.b > c.g + 0.2f;
    }
}
