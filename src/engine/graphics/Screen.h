// The device screen as the game sees it: pixel size, safe area and orientation.
// The windowed backend writes it every frame; headless runs keep the portrait default.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    enum class ScreenOrientation
    {
        Portrait,
        PortraitUpsideDown,
        LandscapeLeft,
        LandscapeRight
    };

    // Rectangle in pixels, origin bottom-left.
    struct PixelRect
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Width = 0.0f;
        float Height = 0.0f;
    };

    struct Screen
    {
        static constexpr float ReferenceWidth = 1080.0f;
        static constexpr float ReferenceHeight = 1920.0f;

        int Width = 1080;
        int Height = 1920;
        float Dpi = 160.0f;
        PixelRect SafeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
        ScreenOrientation Orientation = ScreenOrientation::Portrait;

        // Resizes and resets the safe area to the whole screen.
        void Resize(int width, int height)
        {
            Width = width;
            Height = height;
            SafeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        }

        // The process-wide screen (engine global, like the device screen itself).
        static Screen& Current()
        {
            static Screen screen;
            return screen;
        }
    };
}
