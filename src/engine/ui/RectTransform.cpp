// Rectangle layout: anchors and pivot to local placement, and the chain up to the canvas.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KnownType.h"

namespace Engine
{
    namespace
    {
        // The rectangle an object offers its children, in its local units.
        UIRect RectOffered(const GameObject& object)
        {
            // A RectTransform is asked before a Canvas, so an object carrying both offers its
            // children the same rectangle that its own layout queries report.
            if (const auto* rect = FindKnown<RectTransform>(object))
                return rect->Rect();
            if (const auto* canvas = FindKnown<Canvas>(object); canvas && canvas->IsRootCanvas())
            {
                // A root canvas without a RectTransform still gives its children a rectangle, with
                // its origin at the canvas pivot: 800 wide with pivot 0.5 gives Min.x = -400.
                const glm::vec2 size = canvas->Size();
                return {-canvas->Pivot() * size, size};
            }
            // With neither component the rectangle is empty at the origin, so children's anchors
            // all meet there and their size is SizeDelta alone.
            return {};
        }
    }

    void RectTransform::Created()
    {
        // A position set in code before this call has already placed the element, so it is kept.
        if (_placed)
            return;
        // Works the offset back from where the Transform stands, so the layout below leaves the
        // element in place. With the reference at 50 and a local x of 30 the offset is -20, and 50
        // - 20 writes 30 again.
        if (!_authored)
            _anchored = glm::vec2(GetTransform().LocalPosition) - AnchorReference(ParentRectOffered());
        UpdateLayout();
    }

    void RectTransform::SetAuthoredAnchoredPosition(glm::vec2 position)
    {
        _anchored = position;
        _authored = true;
        // Without this reset the next layout would take a Transform changed since the last one as
        // a move and overwrite the authored offset.
        _placed = false;
    }

    UIRect RectTransform::ParentRectOffered() const
    {
        // A parent's Rect() asks its own parent in turn, so this climbs until an object without a
        // RectTransform ends the chain. Nothing is cached, so a resized ancestor shows in the next
        // query.
        const Transform* parent = GetTransform().Parent();
        return parent ? RectOffered(parent->Owner()) : UIRect{};
    }

    glm::vec2 RectTransform::AnchorReference(const UIRect& parentRect) const
    {
        // The pivot picks the point within the anchors' span: anchors 0 and 1 with pivot 0.25 give
        // 0.25, which in a parent with Min -100 and size 400 is local 0.
        const glm::vec2 anchor = AnchorMin + (AnchorMax - AnchorMin) * Pivot;
        return parentRect.Min + anchor * parentRect.Size;
    }

    void RectTransform::UpdateLayout() const { UpdateLayoutWithin(ParentRectOffered()); }

    void RectTransform::UpdateLayoutWithin(const UIRect& parentRect) const
    {
        Transform& t = GetTransform();
        const glm::vec2 reference = AnchorReference(parentRect);
        const glm::vec2 current(t.LocalPosition);
        // The exact comparison works because _placedAt holds the very value written last time. The
        // offset is measured from the old reference: placed at 60 against 50, then moved to 75, it
        // becomes 25. Using the new reference would mix the parent's resize into the offset.
        if (_placed && current != _placedAt)
            _anchored = current - _placedRef;  // moved through the Transform since
        const glm::vec2 target = reference + _anchored;
        // Only x and y belong to the layout; local z stays as the Transform has it.
        t.LocalPosition.x = target.x;
        t.LocalPosition.y = target.y;
        _placedAt = target;
        _placedRef = reference;
        _placed = true;
    }

    glm::vec2 RectTransform::AnchoredPosition() const
    {
        // Takes in a direct write to the Transform before the offset is returned.
        UpdateLayout();
        return _anchored;
    }

    void RectTransform::SetAnchoredPosition(glm::vec2 position)
    {
        // Settles a pending Transform move first. Otherwise the second call would find it and
        // replace the position just set.
        UpdateLayout();
        _anchored = position;
        UpdateLayout();
    }

    glm::vec2 RectTransform::Size() const { return RectWithin(ParentRectOffered()).Size; }

    UIRect RectTransform::RectWithin(const UIRect& parentRect) const
    {
        glm::vec2 size;
        // On a root canvas the anchors and SizeDelta play no part. Elsewhere anchors 0 and 1 in a
        // parent 400 wide with SizeDelta -20 give 380.
        if (const auto* canvas = FindKnown<Canvas>(Owner()); canvas && canvas->IsRootCanvas())
            size = canvas->Size();
        else
            size = (AnchorMax - AnchorMin) * parentRect.Size + SizeDelta;
        return {-Pivot * size, size};
    }

    UIRect RectTransform::Rect() const { return RectWithin(ParentRectOffered()); }

    RectTransform* RectTransform::ParentRect() const
    {
        // Looks only at the direct parent; a plain object in between ends the rectangle chain.
        const Transform* parent = GetTransform().Parent();
        return parent ? FindKnown<RectTransform>(parent->Owner()) : nullptr;
    }

    Canvas* RectTransform::RootCanvas() const
    {
        Canvas* root = nullptr;
        // The walk does not stop at the first canvas, so the last one found is the outermost.
        for (const Transform* t = &GetTransform(); t; t = t->Parent())
            if (auto* canvas = FindKnown<Canvas>(t->Owner()))
                root = canvas;
        return root;
    }

    glm::mat4 RectTransform::LocalToCanvasMatrix() const
    {
        const Canvas* root = RootCanvas();
        if (!root)
            return glm::mat4(1.0f);
        glm::mat4 m(1.0f);
        // Stops below the root canvas's object, so the canvas's own Transform is left out.
        for (const Transform* t = &GetTransform(); t && &t->Owner() != &root->Owner(); t = t->Parent())
        {
            // The layout must be refreshed before the matrix below reads LocalPosition. Going from
            // child to parent is fine, since placement depends on the parent's size and not on its
            // position.
            if (const auto* rect = FindKnown<RectTransform>(t->Owner()))
                rect->UpdateLayout();
            m = LocalMatrixOf(*t) * m;
        }
        // Moves the origin from the canvas pivot to its bottom-left corner: for 800 by 600 with
        // pivot 0.5, local (0, 0) lands on (400, 300).
        const glm::vec3 origin(root->Size() * root->Pivot(), 0.0f);
        return glm::translate(glm::mat4(1.0f), origin) * m;
    }

    std::array<glm::vec2, 4> RectTransform::CanvasCorners() const
    {
        const glm::mat4 m = LocalToCanvasMatrix();
        const UIRect r = Rect();
        const glm::vec2 max = r.Max();
        const std::array<glm::vec2, 4> local{{{r.Min.x, r.Min.y}, {r.Min.x, max.y}, {max.x, max.y}, {max.x, r.Min.y}}};
        std::array<glm::vec2, 4> out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
        return out;
    }

    namespace
    {
        UIRect Bounds(const std::array<glm::vec2, 4>& corners)
        {
            // Starting from a real corner keeps the origin out of the box when all corners lie
            // away from it.
            glm::vec2 min = corners[0];
            glm::vec2 max = corners[0];
            for (const glm::vec2& c : corners)
            {
                min = glm::min(min, c);
                max = glm::max(max, c);
            }
            return {min, max - min};
        }
    }

    UIRect RectTransform::CanvasRect() const { return Bounds(CanvasCorners()); }

    std::array<glm::vec2, 4> RectTransform::ScreenCorners() const
    {
        std::array<glm::vec2, 4> corners = CanvasCorners();
        if (const Canvas* root = RootCanvas(); root && root->RenderMode == CanvasRenderMode::ScreenSpaceOverlay)
        {
            // Canvas units times the scale factor are pixels: 100 units at scale 2 end at pixel
            // 200. ScreenPointToLocalPoint divides by the same factor.
            const float scale = root->ScaleFactor();
            for (glm::vec2& c : corners)
                c *= scale;
        }
        return corners;
    }

    PixelRect RectTransform::ScreenRect() const
    {
        const UIRect r = Bounds(ScreenCorners());
        return {r.Min.x, r.Min.y, r.Size.x, r.Size.y};
    }

    std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint) const
    {
        const Canvas* root = RootCanvas();
        if (!root || root->RenderMode != CanvasRenderMode::ScreenSpaceOverlay)
            return std::nullopt;
        return CanvasPointToLocalPoint(LocalToCanvasMatrix(), screenPoint / root->ScaleFactor());
    }

    glm::mat4 LocalMatrixOf(const Transform& t)
    {
        const glm::mat3 r = glm::mat3_cast(t.LocalRotation);
        glm::mat4 m(1.0f);
        // Scaling the rotation's columns applies scale first, then rotation, then translation.
        m[0] = glm::vec4(r[0] * t.LocalScale.x, 0.0f);
        m[1] = glm::vec4(r[1] * t.LocalScale.y, 0.0f);
        m[2] = glm::vec4(r[2] * t.LocalScale.z, 0.0f);
        m[3] = glm::vec4(t.LocalPosition, 1.0f);
        return m;
    }

    std::optional<glm::vec2> CanvasPointToLocalPoint(const glm::mat4& m, glm::vec2 canvasPoint)
    {
        // Solve origin + a * xAxis + b * yAxis = point in the screen plane: the point sent
        // straight into the screen meets the element's plane at local (a, b).
        const glm::vec2 origin(m[3]);
        const glm::vec2 xAxis(m[0]);
        const glm::vec2 yAxis(m[1]);
        const float det = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
        // Edge-on (relative to the axes' own lengths, so scale does not matter).
        const float spread = glm::length(glm::vec3(m[0])) * glm::length(glm::vec3(m[1]));
        // Rejects a zero-scaled axis as well as an edge-on plane, so the divisions below never see
        // a zero determinant.
        if (spread <= 0.0f || std::abs(det) < 1e-5f * spread)
            return std::nullopt;
        const glm::vec2 d = canvasPoint - origin;
        // Cramer's rule: with axes (2, 0) and (0, 4), origin (10, 10) and point (14, 18), d is (4,
        // 8), det is 8 and the result is (2, 2).
        return glm::vec2((d.x * yAxis.y - yAxis.x * d.y) / det, (xAxis.x * d.y - d.x * xAxis.y) / det);
    }

    bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const
    {
        // Testing in local units follows the element's rotated shape, where ScreenRect would also
        // take in the empty corners of its box.
        const std::optional<glm::vec2> local = ScreenPointToLocalPoint(screenPoint);
        return local && Rect().Contains(*local);
    }

    void RectTransform::Fields(FieldVisitor& v)
    {
        v.Field("AnchorMin", AnchorMin);
        v.Field("AnchorMax", AnchorMax);
        v.Field("Pivot", Pivot);
        v.Field("SizeDelta", SizeDelta);
        // Only an anchored position actually read makes it authored.
        glm::vec2 anchored = v.Reading() ? glm::vec2(std::numeric_limits<float>::quiet_NaN()) : AnchoredPosition();
        v.Field("AnchoredPosition", anchored);
        // A value left unread is still NaN here and is dropped, so Created() then derives the
        // offset from the Transform.
        if (v.Reading() && !std::isnan(anchored.x) && !std::isnan(anchored.y))
            SetAuthoredAnchoredPosition(anchored);
    }
}
