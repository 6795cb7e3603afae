// A real window under a display (Xvfb in CI) shared by the render tests, and helpers to
// build a small scene and read the saved frame back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/Color.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/Scene.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace RenderTest
{
    // An RGBA image read back from a PNG, top row first.
    struct Picture
    {
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Pixels;

        // The colour at a screen point (pixels, origin bottom-left), 0..1.
        [[nodiscard]] Engine::Color At(glm::vec2 screen) const;
        // Pixels in the screen rectangle [min, max) matching the predicate.
        template <typename Predicate>
        [[nodiscard]] int Count(glm::ivec2 min, glm::ivec2 max, Predicate predicate) const
        {
            int n = 0;
            for (int y = min.y; y < max.y; ++y)
                for (int x = min.x; x < max.x; ++x)
                    if (predicate(At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})))
                        ++n;
            return n;
        }
    };

    [[nodiscard]] Picture LoadPng(const std::string& path);

    class RenderFixture : public testing::Test
    {
    protected:
        static void SetUpTestSuite();
        static void TearDownTestSuite();
        void SetUp() override;

        // Draws one frame of the scene, saves it under the build folder and reads it back.
        Picture RenderAndCapture(const std::string& name);

        static std::unique_ptr<Render::Window> Window;
        static std::unique_ptr<Render::Renderer> Renderer;
        static std::string WindowError;
        std::unique_ptr<Engine::Scene> Scene;
        Render::DrawStats Stats;
    };

    // Mostly this hue: the channel is the largest by a margin.
    [[nodiscard]] bool IsReddish(const Engine::Color& c);
    [[nodiscard]] bool IsGreenish(const Engine::Color& c);
    [[nodiscard]] bool IsBluish(const Engine::Color& c);
}
