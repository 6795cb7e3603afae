// Safe-area fitting: anchors are the safe rectangle as fractions of the screen.
#include "ui/elements/SafeArea.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace UICoreECS
{
    namespace
    {
        // Keeps a panel inside the screen's safe rectangle by moving its anchors. Init finds the
        // panel and applies the first fit; Refresh compares the screen with the last applied
        // values and calls ApplySafeArea only on a change.
        bool SameRect(const Engine::PixelRect& a, const Engine::PixelRect& b)
        {
            return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
        }
    }

    void SafeArea::Init(Ecs::World& world, Ecs::Entity)
    {
        _world = world;
        Panel = Engine::PtrOf(Owner().GetComponent<Engine::RectTransform>());
        if (!Panel)
        {
            Engine::Log::Error("Cannot apply safe area - no RectTransform found on " + Owner().Name());
            // Removes the whole object, not just this component.
            Engine::Destroy(Owner().Self());
            return;
        }
        Refresh();
    }

    void SafeArea::Refresh()
    {
        const Engine::Screen& screen = Engine::Screen::Current();
        const Engine::PixelRect r = screen.SafeArea;
        const glm::ivec2 size{screen.Width, screen.Height};
        // Size counts as well as the rectangle, since the same pixels give other fractions on
        // another screen size.
        if (SameRect(r, LastSafeArea) && size == LastScreenSize && LastOrientation == screen.Orientation)
            return;
        LastScreenSize = size;
        LastOrientation = screen.Orientation;
        ApplySafeArea(r);
    }

    void SafeArea::ApplySafeArea(Engine::PixelRect r)
    {
        // Stored before the axis overrides below change r; otherwise the comparison in Refresh
        // would see a difference each time.
        LastSafeArea = r;
        const Engine::Screen& screen = Engine::Screen::Current();
        const auto width = static_cast<float>(screen.Width);
        const auto height = static_cast<float>(screen.Height);
        // An axis that does not conform spans the full screen, giving anchors 0 and 1.
        if (!ConformX)
        {
            r.X = 0.0f;
            r.Width = width;
        }
        if (!ConformY)
        {
            r.Y = 0.0f;
            r.Height = height;
        }
        // A zero-sized screen would divide by zero. The anchors then stay as they are until a size
        // change triggers another fit.
        if (Engine::RectTransform* panel = Panel.Get(); panel && width > 0.0f && height > 0.0f)
        {
            // On a 1000x2000 screen, a rectangle at y=100 with height 1800 gives vertical anchors
            // 0.05 and 0.95.
            panel->AnchorMin = {r.X / width, r.Y / height};
            panel->AnchorMax = {(r.X + r.Width) / width, (r.Y + r.Height) / height};
        }
        if (Logging)
        {
            std::ostringstream message;
            message << "New safe area applied to " << Owner().Name() << ": x=" << r.X << ", y=" << r.Y << ", w=" << r.Width
                    << ", h=" << r.Height << " on full extents w=" << screen.Width << ", h=" << screen.Height;
            Engine::Log::Info(message.str());
        }
    }
}
