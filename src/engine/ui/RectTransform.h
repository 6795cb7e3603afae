// Rectangle layout of a UI element inside its parent's rectangle: anchors, pivot, anchored
// position and size delta. Rotation and scale are the object's Transform; its local x, y is
// where the layout puts the pivot, so moving the Transform directly moves the element too.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/graphics/Screen.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace Engine
{
    class Canvas;
    class FieldVisitor;

    class RectTransform : public Component
    {
    public:
        // Fractions of the parent's rectangle; min == max pins the element to one point.
        glm::vec2 AnchorMin{0.5f};
        glm::vec2 AnchorMax{0.5f};
        // Fraction of the element's own rectangle that sits at its position; rotation and
        // scale turn about it.
        glm::vec2 Pivot{0.5f};
        // Size added to the anchors' span (the whole size when the anchors meet).
        glm::vec2 SizeDelta{100.0f, 100.0f};

        // The pivot's offset from the anchor reference point (the anchors' span at the pivot
        // fraction), in the parent's units. The layout keeps it when the parent's rectangle
        // changes; a direct write to the Transform's local x, y changes it.
        [[nodiscard]] glm::vec2 AnchoredPosition() const;
        void SetAnchoredPosition(glm::vec2 position);

        // Width and height in the element's own units. A root canvas's rectangle is the canvas.
        [[nodiscard]] glm::vec2 Size() const;
        // The rectangle in local units, origin at the pivot: Min = -Pivot * Size.
        [[nodiscard]] UIRect Rect() const;

        // The element's rectangle parent (nullptr at a root or under a plain Transform).
        [[nodiscard]] RectTransform* ParentRect() const;
        // The outermost canvas above (or on) this element; nullptr when not under a canvas.
        [[nodiscard]] Canvas* RootCanvas() const;

        // Local units to canvas space of the root canvas (canvas units, origin bottom-left
        // of the canvas), through the Transforms between; identity when under no canvas.
        [[nodiscard]] glm::mat4 LocalToCanvasMatrix() const;
        // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
        [[nodiscard]] std::array<glm::vec2, 4> CanvasCorners() const;
        // The canvas-space box around the corners.
        [[nodiscard]] UIRect CanvasRect() const;

        // Screen pixels (origin bottom-left). @warning Meaningful only under a screen-space
        // overlay canvas; under a world-space one the corners come back in canvas units.
        [[nodiscard]] std::array<glm::vec2, 4> ScreenCorners() const;
        [[nodiscard]] PixelRect ScreenRect() const;

        // The screen point in this element's local units (origin at the pivot), found by
        // sending the point straight into the screen onto the element's plane; nullopt when
        // not under an overlay canvas or when the element is seen edge-on.
        [[nodiscard]] std::optional<glm::vec2> ScreenPointToLocalPoint(glm::vec2 screenPoint) const;
        [[nodiscard]] bool ContainsScreenPoint(glm::vec2 screenPoint) const;

        // The same for a walk that already knows the parent's rectangle (in the parent's units).
        [[nodiscard]] UIRect RectWithin(const UIRect& parentRect) const;
        void UpdateLayoutWithin(const UIRect& parentRect) const;

        // Puts the Transform's local x, y where the layout says (every query above does it
        // first). Call it before reading the Transform of an element whose parent changed size.
        void UpdateLayout() const;

        // Sets the anchored position an authored template gives; it wins over the Transform
        // on the first layout. Without one the element keeps where its Transform is.
        void SetAuthoredAnchoredPosition(glm::vec2 position);

        // Authored as AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition.
        void Fields(FieldVisitor& v);
        void Created() override;
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "RectTransform";
        [[nodiscard]] const char* TypeName() const override { return Name; }

    private:
        [[nodiscard]] glm::vec2 AnchorReference(const UIRect& parentRect) const;
        [[nodiscard]] UIRect ParentRectOffered() const;

        mutable glm::vec2 _anchored{0.0f};
        mutable glm::vec2 _placedAt{0.0f};   // the local x, y the layout last wrote
        mutable glm::vec2 _placedRef{0.0f};  // the anchor reference it was written against
        mutable bool _placed = false;
        bool _authored = false;
    };

    // The Transform's local position, rotation and scale as one matrix.
    [[nodiscard]] glm::mat4 LocalMatrixOf(const Transform& t);

    // A canvas-space point in the local units of an element placed by `localToCanvas`, sent
    // straight into the screen onto the element's plane; nullopt when seen edge-on.
    [[nodiscard]] std::optional<glm::vec2> CanvasPointToLocalPoint(const glm::mat4& localToCanvas, glm::vec2 canvasPoint);

    // The screen point in the rectangle's local units (see RectTransform::ScreenPointToLocalPoint).
    [[nodiscard]] inline std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(
        const RectTransform& rect, glm::vec2 screenPoint)
    {
        return rect.ScreenPointToLocalPoint(screenPoint);
    }
}
