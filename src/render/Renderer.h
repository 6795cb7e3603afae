// Draws frames into a Window: the scenes seen by a camera (flat-shaded instanced meshes,
// blob shadows, the particles and ground decals of ParticleSystems::Current(), quads of
// IDrawable components, world-space canvases), then the screen-space canvases, then the
// F1 overlay. Also takes screenshots of the frame just drawn, before it is shown.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/DrawList.h"
#include "render/ScenePass.h"
#include "render/TextCache.h"
#include "render/UiPass.h"

namespace Engine
{
    class Camera;
    class Scene;
}

namespace Render
{
    class Window;

    class Renderer
    {
    public:
        // @warning The window must outlive the renderer, and its context be current.
        explicit Renderer(Window& window, std::string fontPath = TextCache::DefaultFontPath);
        ~Renderer();
        Renderer(const Renderer&) = delete;
        Renderer& operator=(const Renderer&) = delete;

        // Draws one frame of these scenes (null entries are skipped) through the camera
        // (Engine::Camera::Main() when null; with no camera only the screen-space UI is
        // drawn, on black). Saves a screenshot first if F12 asked for one. Call Present()
        // on the window afterwards.
        DrawStats Draw(const std::vector<const Engine::Scene*>& scenes, const Engine::Camera* camera = nullptr);
        DrawStats Draw(const Engine::Scene& scene, const Engine::Camera* camera = nullptr);

        // Writes the frame drawn last (not yet presented) as a PNG. Logs and returns false on failure.
        bool SaveScreenshot(const std::string& path);
        // Folder for F12 screenshots (default: the working folder); files are vardok-<n>.png.
        void SetScreenshotFolder(std::string folder) { _screenshotFolder = std::move(folder); }

        void SetFontPath(std::string fontPath) { _text.SetFontPath(std::move(fontPath)); }

        [[nodiscard]] const DrawStats& LastStats() const { return _last; }
        // Mean time between the starts of the last frames, and CPU time spent in Draw, ms.
        [[nodiscard]] double FrameMilliseconds() const { return _frameMs; }
        [[nodiscard]] double DrawMilliseconds() const { return _drawMs; }

    private:
        void DrawOverlay(glm::ivec2 viewport, DrawStats& stats);

        Window& _window;
        TextCache _text;
        ScenePass _scene;
        UiPass _ui;
        Engine::DrawList _list;
        DrawStats _last;
        std::string _screenshotFolder = ".";
        int _screenshotCount = 0;
        std::chrono::steady_clock::time_point _lastFrameStart{};
        double _frameMs = 0.0;
        double _drawMs = 0.0;
    };
}
