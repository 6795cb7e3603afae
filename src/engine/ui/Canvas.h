// The root of a UI tree: how its units map to the screen (overlay) or to the world, and
// in which order canvases are drawn and hit. Active canvases are listed process-wide.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Screen.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasItem.h"

namespace Engine
{
    class FieldVisitor;

    enum class CanvasRenderMode
    {
        ScreenSpaceOverlay,  // drawn over the scene; canvas units scaled to pixels
        WorldSpace           // a rectangle placed in the world by the object's Transform
    };

    // How an overlay canvas follows a screen whose shape differs from the reference.
    enum class CanvasScreenMatch
    {
        MatchWidthOrHeight,  // blend of the width and height scales (MatchWidthOrHeight)
        Expand,              // the smaller scale: the reference fits inside the screen, whatever its shape
        Shrink               // the larger scale: the reference covers the screen
    };

    class Canvas : public Component
    {
    public:
        CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
        // Higher orders are drawn later and hit first.
        int SortingOrder = 0;

        // Overlay scaler: canvas units per pixel follow the screen against this resolution.
        // MatchWidthOrHeight 0 matches width (the canvas is ReferenceResolution.x wide),
        // 1 matches height, values between blend the two scales logarithmically.
        glm::vec2 ReferenceResolution{Screen::ReferenceWidth, Screen::ReferenceHeight};
        float MatchWidthOrHeight = 0.0f;
        // Expand keeps a portrait layout whole on a landscape screen: the scale follows the
        // shorter side, and the canvas grows wider than the reference instead of taller.
        CanvasScreenMatch ScreenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;

        // World space: the canvas rectangle's size in the object's local units; zero leaves
        // one canvas unit per local unit. The canvas rectangle is its RectTransform's size
        // delta (ReferenceResolution without a RectTransform).
        glm::vec2 WorldSize{0.0f};

        // Pixels per canvas unit (overlay; 1 in world space). Reads Screen::Current().
        [[nodiscard]] float ScaleFactor() const;
        // The canvas rectangle in canvas units: the screen divided by the scale (overlay).
        [[nodiscard]] glm::vec2 Size() const;
        // The pivot of the canvas rectangle (its RectTransform's, else the centre).
        [[nodiscard]] glm::vec2 Pivot() const;

        // Canvas space (origin bottom-left of the canvas rectangle) to pixels (overlay) or
        // to world space (world space).
        [[nodiscard]] glm::mat4 CanvasToScreenMatrix() const;
        [[nodiscard]] glm::mat4 CanvasToWorldMatrix() const;

        // The outermost canvas at or above this one (this one for a root).
        [[nodiscard]] const Canvas& RootCanvas() const;
        // No canvas above this one.
        [[nodiscard]] bool IsRootCanvas() const;
        // The nearest canvas above this one, nullptr for a root.
        [[nodiscard]] Canvas* ParentCanvas() const;
        // Active and enabled, and every canvas above enabled: it is drawn and may be hit.
        [[nodiscard]] bool IsVisible() const;
        // Visible and its GraphicRaycaster is active and enabled (overlay canvases only).
        [[nodiscard]] bool TakesPointerHits() const;

        // The active and enabled graphics of this canvas in drawing order (hierarchy order,
        // parents before children) with their placement, leaving out those under nested
        // canvases (they are canvases of their own). Lays out the rect transforms on the way.
        void CollectItems(std::vector<CanvasItem>& out) const;

        // Active and enabled canvases in drawing order: by SortingOrder, ties in the order
        // they were enabled (the later one is above).
        [[nodiscard]] static std::vector<Canvas*> InDrawOrder();

        // Authored as RenderMode (0 overlay, 1 world space), SortingOrder, ReferenceResolution,
        // MatchWidthOrHeight, ScreenMatchMode (0 match width or height, 1 expand, 2 shrink),
        // WorldSize.
        void Fields(FieldVisitor& v);
        void OnEnable() override;
        void OnDisable() override;
        void Destroyed() override;
        ~Canvas() override;
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "Canvas";
        [[nodiscard]] const char* TypeName() const override { return Name; }

    private:
        void Unlist();
        long _enableSerial = 0;
    };

    // The nearest canvas at or above the object (its components decide sorting and hits).
    [[nodiscard]] Canvas* NearestCanvas(const GameObject& object);
}
