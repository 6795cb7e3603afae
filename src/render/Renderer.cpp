// Frame orchestration, the F1 overlay and screenshots.
#include "render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/DrawCollector.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/Scene.h"
#include "render/Effects.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace Render
{
    namespace
    {
        // Weight of the newest frame in the running means shown by the overlay.
        constexpr double Smoothing = 0.1;

        // Running mean in which zero or less means "no sample yet", so the first sample is taken
        // whole instead of creeping up from zero. After that a mean of 16 and a sample of 26 give
        // 16 + 10 * 0.1 = 17.
        double Blend(double mean, double sample)
        {
            return mean <= 0.0 ? sample : mean + (sample - mean) * Smoothing;
        }
    }

    // _ui is built on _text, so _text has to stay declared before it in the class: members are
    // constructed in declaration order and destroyed in reverse.
    Renderer::Renderer(Window& window, std::string fontPath)
        : _window(window), _text(std::move(fontPath)), _ui(_text)
    {
    }

    Renderer::~Renderer() = default;

    DrawStats Renderer::Draw(const Engine::Scene& scene, const Engine::Camera* camera)
    {
        return Draw(std::vector<const Engine::Scene*>{&scene}, camera);
    }

    // Collects all scenes into one draw list, draws it, lays the UI on top and then does the
    // end-of-frame work. The returned counts cover scene and UI but not the overlay.
    DrawStats Renderer::Draw(const std::vector<const Engine::Scene*>& scenes, const Engine::Camera* camera)
    {
        const auto start = std::chrono::steady_clock::now();
        // A zero time point marks the first frame, which has no earlier start to measure from.
        if (_lastFrameStart.time_since_epoch().count() != 0)
            _frameMs = Blend(_frameMs, std::chrono::duration<double, std::milli>(start - _lastFrameStart).count());
        _lastFrameStart = start;

        if (!camera)
            camera = Engine::Camera::Main();
        const glm::ivec2 viewport = _window.DrawableSize();
        glViewport(0, 0, viewport.x, viewport.y);
        const Engine::Color clear = camera ? camera->ClearColor : Engine::Colors::Black;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        // glClear obeys the depth mask, so with depth writes off the old depth values would
        // survive the clear.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        DrawStats stats;
        if (camera)
        {
            // Cleared once, before the loop, so that the draws of several scenes add up in the
            // same list and are drawn together.
            _list.Clear();
            for (const Engine::Scene* scene : scenes)
                if (scene)
                    Engine::CollectDraws(*scene, *camera, _list);
            CollectEffects(Engine::ParticleSystems::Current(), *camera, _list);
            _scene.Draw(_list, *camera, Engine::DirectionalLight::Main(), stats);
            _ui.DrawWorldCanvases(*camera, stats);
        }
        // Outside the camera branch, so menus and similar UI still appear when there is no camera.
        _ui.DrawOverlayCanvases(viewport, stats);
        if (_window.OverlayVisible())
            DrawOverlay(viewport, stats);

        // Taken after the overlay, so a visible overlay is part of the picture, and before the
        // caller presents the frame.
        if (_window.ConsumeScreenshotRequest())
        {
            // The counter goes up before the save is tried, so numbering starts at 1 and a failed
            // save leaves a gap.
            const std::string path =
                (std::filesystem::path(_screenshotFolder) / ("vardok-" + std::to_string(++_screenshotCount) + ".png"))
                    .string();
            if (SaveScreenshot(path))
                Engine::Log::Info("Render: screenshot saved to " + path);
        }
        // Runs after drawing because it can erase cache entries that the draw loop refers to.
        _scene.Sweep();
        _text.EndFrame();
        _last = stats;
        // Measured last, so it includes any screenshot and the sweep. The overlay therefore shows
        // the mean up to the previous frame.
        _drawMs = Blend(_drawMs,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return stats;
    }

    void Renderer::DrawOverlay(glm::ivec2 viewport, DrawStats& stats)
    {
        // The overlay reports the scene and UI it sits on, not its own two draws. It sits in the
        // bottom-left corner, clear of the HUD along the top.
        char line[160];
        // snprintf cuts the text to the buffer, terminator included, however large the numbers
        // grow.
        std::snprintf(line, sizeof line, "draw calls %d  triangles %zu\nframe %.1f ms  draw %.1f ms", stats.DrawCalls,
                      stats.Triangles, _frameMs, _drawMs);
        DrawStats own;
        // One sixtieth of the height, but at least 12: a height of 1080 gives 18, while 600 would
        // give 10 and is raised to 12.
        const int size = std::max(12, viewport.y / 60);
        _ui.DrawScreenLabel(line, {8.0f, 8.0f}, size, viewport, own);
    }

    // The size is asked for again here, so it must still be that of the frame drawn last.
    bool Renderer::SaveScreenshot(const std::string& path)
    {
        const glm::ivec2 size = _window.DrawableSize();
        return WritePng(path, ReadPixels(size), size);
    }
}
