// Draws UI canvases: tinted and filled images (plain, "circle" or "triangle" sprites),
// sliders through their fill images, and text, in hierarchy order within each canvas and
// canvases in their drawing order (nested canvases by their own sorting order).
#pragma once

#include <GLES3/gl3.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/ui/Canvas.h"
#include "render/GlProgram.h"
#include "render/ScenePass.h"
#include "render/TextCache.h"

namespace Engine
{
    class Camera;
    class Image;
    class Text;
}

namespace Render
{
    class UiPass
    {
    public:
        explicit UiPass(TextCache& text);
        ~UiPass();
        UiPass(const UiPass&) = delete;
        UiPass& operator=(const UiPass&) = delete;

        // World-space canvases, depth-tested against the scene just drawn.
        void DrawWorldCanvases(const Engine::Camera& camera, DrawStats& stats);
        // Screen-space canvases over everything, in pixels of a viewport of this size.
        void DrawOverlayCanvases(glm::ivec2 viewport, DrawStats& stats);
        // Text (lines split at newlines) at a pixel position (bottom-left corner, origin bottom-left)
        // on a dark backing, over everything.
        void DrawScreenLabel(const std::string& text, glm::vec2 bottomLeft, int pixelSize, glm::ivec2 viewport,
                             DrawStats& stats);

    private:
        struct Vertex
        {
            glm::vec3 Position;
            glm::vec2 Uv;
            Engine::Color Tint;
            float Mode;
        };
        struct Run
        {
            GLuint Texture;
            std::size_t First;
            std::size_t Count;
        };

        void DrawCanvases(Engine::CanvasRenderMode mode, const glm::mat4& toClip, DrawStats& stats);
        void AddImage(const Engine::Image& image, const Engine::UIRect& rect, const Engine::Color& tint,
                      const glm::mat4& toTarget);
        void AddText(const Engine::Text& text, const Engine::UIRect& rect, const Engine::Color& tint,
                     const Engine::Canvas& root, const glm::mat4& toTarget);
        void AddQuad(const glm::mat4& toTarget, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const Engine::Color& tint, float mode, GLuint texture);
        void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture);
        void Flush(const glm::mat4& toClip, DrawStats& stats);

        TextCache& _text;
        GlProgram _program;
        GLuint _array = 0;
        GLuint _buffer = 0;
        std::vector<Vertex> _vertices;
        std::vector<Run> _runs;
        std::vector<glm::vec2> _polygon;
        std::vector<Engine::CanvasItem> _items;
        std::set<std::string> _unknownSprites;
    };
}
