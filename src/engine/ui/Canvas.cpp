// Canvas scaling, placement matrices and the process-wide list of active canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/KnownType.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine
{
    namespace
    {
        // Maps canvases to the screen or the world, lists the enabled ones, and flattens a
        // canvas's object tree into items to draw. Enabling lists a canvas under a fresh serial;
        // disabling, destruction and the destructor take it off, so a listed pointer does not
        // outlive its canvas. Size depends on ScaleFactor, and the placement matrices build on
        // these. CollectItems sets up the starting rectangle, matrix and group state, and Walk
        // carries them down the hierarchy.
        std::vector<Canvas*>& Listed()
        {
            // Never freed: canvases of scenes torn down at exit still unlist themselves.
            static auto* canvases = new std::vector<Canvas*>();
            return *canvases;
        }
        // The number only grows, so a canvas that is enabled again moves above others of the same
        // SortingOrder.
        long NextSerial()
        {
            static long serial = 0;
            return ++serial;
        }
    }

    float Canvas::ScaleFactor() const
    {
        if (RenderMode == CanvasRenderMode::WorldSpace)
            return 1.0f;
        const Screen& screen = Screen::Current();
        // A zero size here would lead to a division by zero or the logarithm of zero below, and a
        // zero scale would break the division in Size.
        if (screen.Width <= 0 || screen.Height <= 0 || ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f)
            return 1.0f;
        const float byWidth = static_cast<float>(screen.Width) / ReferenceResolution.x;
        const float byHeight = static_cast<float>(screen.Height) / ReferenceResolution.y;
        switch (ScreenMatchMode)
        {
        case CanvasScreenMatch::Expand:
            return std::min(byWidth, byHeight);
        case CanvasScreenMatch::Shrink:
            return std::max(byWidth, byHeight);
        case CanvasScreenMatch::MatchWidthOrHeight:
            break;
        }
        // Blending logarithms lets opposite ratios cancel: scales of 2 and 0.5 at match 0.5 give
        // exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average would give 1.25.
        const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
        return std::exp2(std::log2(byWidth) + (std::log2(byHeight) - std::log2(byWidth)) * match);
    }

    glm::vec2 Canvas::Size() const
    {
        if (RenderMode == CanvasRenderMode::WorldSpace)
        {
            const auto* rect = FindKnown<RectTransform>(Owner());
            return rect ? rect->SizeDelta : ReferenceResolution;
        }
        const Screen& screen = Screen::Current();
        // An 800 by 600 reference matching width on a 1600 by 900 screen has scale 2, so the
        // canvas measures 800 by 450 units.
        return glm::vec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height)) / ScaleFactor();
    }

    glm::vec2 Canvas::Pivot() const
    {
        const auto* rect = FindKnown<RectTransform>(Owner());
        return rect ? rect->Pivot : glm::vec2(0.5f);
    }

    glm::mat4 Canvas::CanvasToScreenMatrix() const
    {
        const float scale = ScaleFactor();
        return glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
    }

    glm::mat4 Canvas::CanvasToWorldMatrix() const
    {
        const glm::vec2 size = Size();
        glm::vec3 unit(1.0f);
        if (WorldSize.x > 0.0f && WorldSize.y > 0.0f && size.x > 0.0f && size.y > 0.0f)
        {
            const glm::vec2 s = WorldSize / size;
            // Depth has no size of its own and takes the width's scale. A WorldSize of 2 by 1 over
            // 200 by 100 units gives 0.01 on all three axes.
            unit = glm::vec3(s.x, s.y, s.x);
        }
        // Applied from right to left: move the origin from the bottom-left corner to the pivot,
        // scale to local units, then place in the world. The offset is in canvas units, so it must
        // come before the scale.
        return GetTransform().LocalToWorldMatrix() * glm::scale(glm::mat4(1.0f), unit) *
               glm::translate(glm::mat4(1.0f), glm::vec3(-size * Pivot(), 0.0f));
    }

    Canvas* Canvas::ParentCanvas() const
    {
        // Starts at the parent, otherwise a canvas would find itself and RootCanvas would never
        // end.
        for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
            if (auto* canvas = FindKnown<Canvas>(t->Owner()))
                return canvas;
        return nullptr;
    }

    const Canvas& Canvas::RootCanvas() const
    {
        const Canvas* root = this;
        while (const Canvas* parent = root->ParentCanvas())
            root = parent;
        return *root;
    }

    bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

    bool Canvas::IsVisible() const
    {
        if (!IsActiveAndEnabled())
            return false;
        for (const Canvas* c = ParentCanvas(); c; c = c->ParentCanvas())
            if (!c->Enabled())
                return false;
        return true;
    }

    bool Canvas::TakesPointerHits() const
    {
        if (!IsVisible())
            return false;
        // The root's mode decides for the whole tree; a nested canvas's own RenderMode is not read
        // here.
        if (RootCanvas().RenderMode != CanvasRenderMode::ScreenSpaceOverlay)
            return false;
        const auto* raycaster = Owner().GetComponent<GraphicRaycaster>();
        return raycaster && raycaster->IsActiveAndEnabled();
    }

    namespace
    {
        // The toolkit's own types are told apart without dynamic_cast (see KnownType.h).
        Graphic* AsGraphic(Component* c)
        {
            const char* name = c->TypeName();
            // Compares addresses, not text, so it relies on TypeName returning the shared Name
            // array.
            if (name == Image::Name)
                return static_cast<Image*>(c);
            if (name == Text::Name)
                return static_cast<Text*>(c);
            for (const char* other : {RectTransform::Name, Canvas::Name, CanvasGroup::Name, GraphicRaycaster::Name,
                                      Button::Name, Slider::Name})
                if (name == other)
                    return nullptr;
            return dynamic_cast<Graphic*>(c);  // a graphic type of the game's, or another component
        }

        // Descends depth first and appends to Out, so a parent's graphics come before those of its
        // children.
        struct Walk
        {
            std::vector<CanvasItem>& Out;

            // The object's groups and graphics, then its children that are not canvases.
            void Visit(const GameObject& object, const glm::mat4& toCanvas, const UIRect& rect, CanvasGroupState group) const
            {
                // Groups are combined before any graphic is added, so component order does not
                // matter. Alphas multiply, 0.5 under 0.5 giving 0.25, and one non-blocking group
                // turns blocking off for all below it. The state is a copy, so siblings are
                // unaffected.
                for (const auto& c : object.Components())
                    if (const CanvasGroup* g = KnownAs<CanvasGroup>(c.get()); g && g->IsAlive() && g->Enabled())
                    {
                        group.Alpha *= g->Alpha;
                        group.BlocksRaycasts = group.BlocksRaycasts && g->BlocksRaycasts;
                    }
                for (const auto& c : object.Components())
                    if (Graphic* graphic = AsGraphic(c.get()); graphic && graphic->IsAlive() && graphic->Enabled())
                        Out.push_back({graphic, toCanvas, rect, group.Alpha, group.BlocksRaycasts});
                for (const Transform* child : object.GetTransform().Children())
                    VisitChild(child->Owner(), toCanvas, rect, group);
            }

            void VisitChild(const GameObject& object, const glm::mat4& parentToCanvas, const UIRect& parentRect,
                            const CanvasGroupState& group) const
            {
                // Checking the object's own flag is enough, because an inactive ancestor has
                // already stopped the descent.
                if (!object.ActiveSelf())
                    return;
                const RectTransform* layout = nullptr;
                for (const auto& c : object.Components())
                {
                    // Whether the nested canvas is enabled is not asked, so disabling it does not
                    // hand its subtree over to this canvas.
                    if (KnownAs<Canvas>(c.get()))
                        return;  // a nested canvas collects its own
                    if (const RectTransform* r = KnownAs<RectTransform>(c.get()); r && r->IsAlive())
                        layout = r;
                }
                UIRect rect;
                if (layout)
                {
                    // Layout comes before the local matrix is read and before the children are
                    // visited, since they are laid out within this rectangle.
                    layout->UpdateLayoutWithin(parentRect);
                    rect = layout->RectWithin(parentRect);
                }
                Visit(object, parentToCanvas * LocalMatrixOf(object.GetTransform()), rect, group);
            }
        };
    }

    void Canvas::CollectItems(std::vector<CanvasItem>& out) const
    {
        // Cleared before the early return, so an inactive canvas yields an empty list rather than
        // the caller's old items.
        out.clear();
        if (!Owner().ActiveInHierarchy())
            return;
        const Transform* parent = GetTransform().Parent();
        // Groups above a nested canvas still apply to it. The state is taken from the parent
        // because Visit adds the owner's own groups, which would otherwise count twice.
        const CanvasGroupState above = parent ? GroupStateOf(parent->Owner()) : CanvasGroupState{};
        glm::mat4 toCanvas(1.0f);
        UIRect rect;
        if (IsRootCanvas())
        {
            const glm::vec2 size = Size();
            // The rectangle is relative to the pivot, while canvas space starts at the
            // bottom-left. For 800 by 600 with a centred pivot it starts at (-400, -300), and the
            // translation by (400, 300) brings that corner to the origin.
            rect = {-size * Pivot(), size};
            toCanvas = glm::translate(glm::mat4(1.0f), glm::vec3(size * Pivot(), 0.0f));
        }
        else if (const auto* own = FindKnown<RectTransform>(Owner()))
        {
            rect = own->Rect();
            toCanvas = own->LocalToCanvasMatrix();
        }
        Walk{out}.Visit(Owner(), toCanvas, rect, above);
    }

    std::vector<Canvas*> Canvas::InDrawOrder()
    {
        // Sorting a copy leaves the shared list alone, and callers can loop over the result while
        // canvases are enabled or disabled. The copy does not keep the canvases alive.
        std::vector<Canvas*> out = Listed();
        std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
            // std::sort does not preserve the order of equals, so ties need the serial.
            return a->SortingOrder != b->SortingOrder ? a->SortingOrder < b->SortingOrder
                                                      : a->_enableSerial < b->_enableSerial;
        });
        return out;
    }

    void Canvas::OnEnable()
    {
        // Removing first keeps a repeated enable from listing the canvas twice.
        Unlist();
        _enableSerial = NextSerial();
        Listed().push_back(this);
    }

    void Canvas::OnDisable() { Unlist(); }
    void Canvas::Destroyed() { Unlist(); }
    Canvas::~Canvas() { Unlist(); }

    // Erasing a pointer that is not listed does nothing, so the disable, destroy and destructor
    // paths may all run for one canvas.
    void Canvas::Unlist() { std::erase(Listed(), this); }

    Canvas* NearestCanvas(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

    void Canvas::Fields(FieldVisitor& v)
    {
        v.Field("RenderMode", RenderMode);
        v.Field("SortingOrder", SortingOrder);
        v.Field("ReferenceResolution", ReferenceResolution);
        v.Field("MatchWidthOrHeight", MatchWidthOrHeight);
        v.Field("ScreenMatchMode", ScreenMatchMode);
        v.Field("WorldSize", WorldSize);
    }
}
