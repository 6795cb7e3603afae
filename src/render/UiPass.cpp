// UI geometry: canvases walked into one vertex stream, split only where the texture changes.
#include "render/UiPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"
#include "render/Shaders.h"

namespace Render
{
    namespace
    {
        // Collects UI images, text and labels as coloured triangles and draws them in as few calls
        // as texture changes allow. DrawCanvases walks the canvases and hands their items to
        // AddImage and AddText, which end in AddTriangle; that appends to _vertices and extends or
        // opens an entry in _runs. Flush uploads the stream once, draws run by run and empties
        // both lists, so nothing queued outlives a public draw call and no texture from the text
        // cache is needed after it. Positions are transformed on the CPU, which lets items with
        // different matrices share a draw call. The mode numbers travel in each vertex and select
        // the shape in the shader.
        constexpr float ModeSolid = 0.0f, ModeText = 1.0f, ModeCircle = 2.0f, ModeTriangle = 3.0f;
        // World-space text is rasterised at its size in canvas units, within these pixel sizes.
        constexpr int MinWorldTextPixels = 16, MaxWorldTextPixels = 96;

        // Places a flat point at z = 0. The resulting w is dropped, so the matrix must be affine;
        // the projection is left to uMatrix in Flush.
        glm::vec3 Apply(const glm::mat4& m, glm::vec2 p)
        {
            return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
        }
    }

    // Records the vertex layout in the vertex array once. The array remembers _buffer for its
    // attributes, so Flush can refill that buffer without describing it again.
    UiPass::UiPass(TextCache& text) : _text(text), _program("ui", Shaders::UiVertex, Shaders::UiFragment)
    {
        glGenVertexArrays(1, &_array);
        glGenBuffers(1, &_buffer);
        glBindVertexArray(_array);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        // Float counts of Position, Uv, Tint and Mode, in the order of Vertex; they give offsets
        // 0, 3, 5 and 9. A change to Vertex must be made here and in the shader inputs as well.
        static constexpr int sizes[] = {3, 2, 4, 1};
        std::size_t offset = 0;
        for (GLuint attribute = 0; attribute < 4; ++attribute)
        {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[attribute]);
        }
        glBindVertexArray(0);
    }

    UiPass::~UiPass()
    {
        glDeleteBuffers(1, &_buffer);
        glDeleteVertexArrays(1, &_array);
    }

    // Canvas items test against the scene's depth but do not write their own, so coplanar items
    // layer by drawing order instead of hiding one another.
    void UiPass::DrawWorldCanvases(const Engine::Camera& camera, DrawStats& stats)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        DrawCanvases(Engine::CanvasRenderMode::WorldSpace, camera.ViewProjectionMatrix(), stats);
        // Must be restored, because the depth mask also blocks a later glClear of the depth
        // buffer.
        glDepthMask(GL_TRUE);
    }

    void UiPass::DrawOverlayCanvases(glm::ivec2 viewport, DrawStats& stats)
    {
        glDisable(GL_DEPTH_TEST);
        // One unit is one pixel with the origin at the bottom left: in a 540x960 viewport, (270,
        // 480) lands in the centre of clip space.
        const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f, static_cast<float>(viewport.y));
        DrawCanvases(Engine::CanvasRenderMode::ScreenSpaceOverlay, pixels, stats);
    }

    void UiPass::DrawCanvases(Engine::CanvasRenderMode mode, const glm::mat4& toClip, DrawStats& stats)
    {
        // AddQuad winds its corners clockwise with y up, which GL counts as a back face by
        // default, and world canvases can also be seen from behind.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target keeps its coverage: a source of 0.5 over 1
        // gives 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (Engine::Canvas* canvas : Engine::Canvas::InDrawOrder())
        {
            // Nested canvases lay out in their root's space and draw in its mode.
            const Engine::Canvas& root = canvas->RootCanvas();
            if (root.RenderMode != mode || !canvas->IsVisible())
                continue;
            const glm::mat4 canvasToTarget = mode == Engine::CanvasRenderMode::WorldSpace ? root.CanvasToWorldMatrix()
                                                                                          : root.CanvasToScreenMatrix();
            canvas->CollectItems(_items);
            for (const Engine::CanvasItem& item : _items)
            {
                // Applied right to left: element space to canvas space, then to the world or the
                // screen.
                const glm::mat4 toTarget = canvasToTarget * item.LocalToCanvas;
                Engine::Color tint = item.Element->Tint;
                tint.a *= item.GroupAlpha;
                // Skipping empty rectangles also protects AddImage, which divides by the
                // rectangle's size.
                if (tint.a <= 0.0f || item.Rect.Size.x <= 0.0f || item.Rect.Size.y <= 0.0f)
                    continue;
                if (const auto* image = dynamic_cast<const Engine::Image*>(item.Element))
                    AddImage(*image, item.Rect, tint, toTarget);
                else if (const auto* text = dynamic_cast<const Engine::Text*>(item.Element))
                    AddText(*text, item.Rect, tint, root, toTarget);
            }
        }
        // Outside the loop, so that runs can join across canvases.
        Flush(toClip, stats);
    }

    void UiPass::AddImage(const Engine::Image& image, const Engine::UIRect& rect, const Engine::Color& tint,
                          const glm::mat4& toTarget)
    {
        // Stays solid for an empty or unknown sprite name. _unknownSprites keeps the names already
        // reported, so the warning comes once per name and not each frame.
        float mode = ModeSolid;
        if (image.Sprite == "circle")
            mode = ModeCircle;
        else if (image.Sprite == "triangle")
            mode = ModeTriangle;
        else if (!image.Sprite.empty() && _unknownSprites.insert(image.Sprite).second)
            Engine::Log::Warning("Render: image '" + image.Owner().Name() + "' names sprite '" + image.Sprite +
                                 "', which is not a built-in shape (circle, triangle); drawn as a rectangle");
        _polygon.clear();
        image.VisiblePolygon(_polygon);
        auto vertex = [&](glm::vec2 p) {
            // Coordinates span the full rectangle, not the visible polygon, so a partly filled
            // circle is cut off rather than squeezed. With minimum (10, 10) and size (100, 40),
            // point (60, 30) gives (0.5, 0.5).
            return Vertex{Apply(toTarget, p), (p - rect.Min) / rect.Size, tint, mode};
        };
        // A fan around the first point: five points give three triangles, fewer than three give
        // none. It suits convex outlines. Writing i + 1 avoids unsigned underflow on an empty
        // polygon.
        for (std::size_t i = 1; i + 1 < _polygon.size(); ++i)
            AddTriangle(vertex(_polygon[0]), vertex(_polygon[i]), vertex(_polygon[i + 1]), 0);
    }

    // Picks a raster size, fetches the texture and places it in the rectangle. Layout stays in
    // canvas units, with unitsPerTexel converting to and from texels.
    void UiPass::AddText(const Engine::Text& text, const Engine::UIRect& rect, const Engine::Color& tint,
                         const Engine::Canvas& root, const glm::mat4& toTarget)
    {
        if (text.Value.empty() || text.FontSize <= 0.0f)
            return;
        int pixels = 0;
        if (root.RenderMode == Engine::CanvasRenderMode::WorldSpace)
            pixels = std::clamp(static_cast<int>(std::lround(text.FontSize)), MinWorldTextPixels, MaxWorldTextPixels);
        else
            pixels = std::max(1, static_cast<int>(std::lround(text.FontSize * root.ScaleFactor())));
        // Cancels the rounding and clamping above, so that the text keeps its size in canvas
        // units: font size 8 drawn at 16 pixels gives 0.5 units per texel.
        const float unitsPerTexel = text.FontSize / static_cast<float>(pixels);
        const glm::vec2 fractions = text.AlignmentFractions();
        const LineAlign align = fractions.x < 0.25f ? LineAlign::Left : fractions.x > 0.75f ? LineAlign::Right
                                                                                            : LineAlign::Center;
        // A width of 100 units at 0.5 units per texel wraps at 200 texels. The minimum of 1
        // matters because TextCache takes 0 as no wrapping.
        const int wrap = std::max(1, static_cast<int>(rect.Size.x / unitsPerTexel));
        const TextTexture* texture = _text.Get(text.Value, pixels, text.Bold, wrap, align);
        if (!texture)
            return;
        const glm::vec2 block = glm::vec2(texture->Size) * unitsPerTexel;
        // Shares out the space left over: a 60-unit block in 100 units at fraction 0.5 starts 20
        // in. A block of 140 starts at -20 and overhangs both sides equally.
        const glm::vec2 min = rect.Min + (rect.Size - block) * fractions;
        // Texture rows run top to bottom.
        AddQuad(toTarget, min, min + block, {0.0f, 1.0f}, {1.0f, 0.0f}, tint, ModeText, texture->Texture);
    }

    void UiPass::DrawScreenLabel(const std::string& label, glm::vec2 bottomLeft, int pixelSize, glm::ivec2 viewport,
                                 DrawStats& stats)
    {
        const TextTexture* texture = _text.Get(label, pixelSize, false, 0, LineAlign::Left);
        if (!texture)
            return;
        const glm::vec2 size(texture->Size);
        const glm::vec2 min = bottomLeft;
        const glm::mat4 identity(1.0f);
        // The backing reaches 4 pixels past the text on each side. Queued first, it lies beneath,
        // and its untextured run then takes on the text's texture, so both go out in one draw
        // call.
        AddQuad(identity, min - glm::vec2(4.0f), min + size + glm::vec2(4.0f), {0, 0}, {1, 1}, {0, 0, 0, 0.6f},
                ModeSolid, 0);
        AddQuad(identity, min, min + size, {0.0f, 1.0f}, {1.0f, 0.0f}, {1, 1, 0.4f, 1}, ModeText, texture->Texture);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Flush(glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f, static_cast<float>(viewport.y)), stats);
    }

    void UiPass::AddQuad(const glm::mat4& toTarget, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         const Engine::Color& tint, float mode, GLuint texture)
    {
        const Vertex a{Apply(toTarget, min), uvMin, tint, mode};
        const Vertex b{Apply(toTarget, {min.x, max.y}), {uvMin.x, uvMax.y}, tint, mode};
        const Vertex c{Apply(toTarget, max), uvMax, tint, mode};
        const Vertex d{Apply(toTarget, {max.x, min.y}), {uvMax.x, uvMin.y}, tint, mode};
        AddTriangle(a, b, c, texture);
        AddTriangle(a, c, d, texture);
    }

    // Appends in drawing order, which blending depends on. A run that is still untextured adopts
    // the first texture to arrive: solid, text A, solid, text B makes two runs, the first with A
    // and both solids. A new run must take its start from _vertices.size() before the insertion.
    void UiPass::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture)
    {
        // Untextured geometry joins whatever run is open: its shader mode ignores the texture.
        if (_runs.empty() || (texture != 0 && _runs.back().Texture != texture && _runs.back().Texture != 0))
            _runs.push_back({texture, _vertices.size(), 0});
        else if (texture != 0)
            _runs.back().Texture = texture;
        _vertices.insert(_vertices.end(), {a, b, c});
        _runs.back().Count += 3;
    }

    void UiPass::Flush(const glm::mat4& toClip, DrawStats& stats)
    {
        if (!_vertices.empty())
        {
            _program.Use();
            _program.Set("uMatrix", toClip);
            _program.Set("uTexture", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(_array);
            glBindBuffer(GL_ARRAY_BUFFER, _buffer);
            // Replaces the whole buffer store, so it fits any vertex count and need not wait for
            // draws still reading the old data.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                         GL_STREAM_DRAW);
            for (const Run& run : _runs)
            {
                glBindTexture(GL_TEXTURE_2D, run.Texture);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.First), static_cast<GLsizei>(run.Count));
                ++stats.DrawCalls;
                stats.Triangles += run.Count / 3;
            }
            // Keeps attribute setup elsewhere from altering this array.
            glBindVertexArray(0);
        }
        // Clearing keeps the capacity, so later frames seldom allocate.
        _vertices.clear();
        _runs.clear();
    }
}
