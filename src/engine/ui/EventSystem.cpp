// Pointer routing: UI raycast over the canvases, scene fallback, press and click delivery.
#include "engine/ui/EventSystem.h"

#include "engine/scene/HookScope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    namespace
    {
        // Turns the frame's latched pointer state into handler calls. Process runs the press and
        // release steps in the order their events came. Each step raycasts the canvases, then the
        // scene if no graphic was hit, and climbs from the hit to the nearest object with a live,
        // enabled PointerHandler. The press step stores that object and the position; the release
        // step compares its own result with them to decide on a click.
        enum class PointerHook
        {
            Down,
            Click
        };

        void Deliver(GameObject& target, PointerHook hook, const PointerEventData& data)
        {
            HookScope scope;  // a handler may destroy its own object
            // Handles are gathered before any hook runs, because a handler may add or remove
            // components and that would break a loop over the object's own list.
            std::vector<Ptr<Component>> components;
            components.reserve(target.Components().size());
            for (const auto& c : target.Components())
                components.push_back(PtrOf(c.get()));
            for (const Ptr<Component>& p : components)
            {
                // Looked up again on each turn: an earlier handler in this loop may have destroyed
                // or disabled this component.
                Component* c = p.Get();
                if (!c || !c->IsActiveAndEnabled())
                    continue;
                if (hook == PointerHook::Down)
                    c->OnPointerDown(data);
                else
                    c->OnPointerClick(data);
            }
        }
    }

    EventSystem::EventSystem(std::shared_ptr<Input> input) : _input(std::move(input)) {}

    Input& EventSystem::CurrentInput() const { return _input ? *_input : Input::Current(); }

    Graphic* EventSystem::RaycastUI(glm::vec2 screenPoint) const
    {
        const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
        // Reverse draw order, here and for the items below, so what was painted last and lies on
        // top is tested first.
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        {
            const Canvas& canvas = **it;
            if (!canvas.TakesPointerHits())
                continue;
            canvas.CollectItems(_items);
            // Items are placed in canvas units, not pixels: with a scale factor of 2 the screen
            // point (400, 600) becomes (200, 300).
            const glm::vec2 canvasPoint = screenPoint / canvas.RootCanvas().ScaleFactor();
            for (auto item = _items.rbegin(); item != _items.rend(); ++item)
            {
                if (!item->Element->RaycastTarget || !item->BlocksRaycasts)
                    continue;
                // Testing in the element's own space lets the plain rectangle check hold for
                // rotated or scaled elements; an element that yields no local point is passed
                // over.
                const std::optional<glm::vec2> local = CanvasPointToLocalPoint(item->LocalToCanvas, canvasPoint);
                if (local && item->Rect.Contains(*local))
                    return item->Element;
            }
        }
        return nullptr;
    }

    Ptr<GameObject> EventSystem::Raycast(glm::vec2 screenPoint, bool* overUI) const
    {
        if (overUI)
            *overUI = false;
        if (const Graphic* graphic = RaycastUI(screenPoint))
        {
            if (overUI)
                *overUI = true;
            return graphic->Owner().Self();
        }
        return _sceneRaycast ? _sceneRaycast(screenPoint) : Ptr<GameObject>();
    }

    Ptr<GameObject> EventSystem::HandlerFor(const Ptr<GameObject>& hit)
    {
        if (!hit)
            return {};
        for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
            for (const auto& c : t->Owner().Components())
                if (dynamic_cast<const PointerHandler*>(c.get()) && c->IsAlive() && c->IsActiveAndEnabled())
                    return t->Owner().Self();
        return {};
    }

    void EventSystem::Process()
    {
        const Input& input = CurrentInput();
        // All three true means the last event was a press, so the release ended an earlier one. It
        // has to be handled first, since HandlePress overwrites the _pressTarget that release
        // needs.
        const bool releaseFirst = input.GetPointerDown() && input.GetPointerUp() && input.GetPointer();
        if (releaseFirst)
            HandleRelease(input);
        if (input.GetPointerDown())
            HandlePress(input);
        if (input.GetPointerUp() && !releaseFirst)
            HandleRelease(input);
    }

    void EventSystem::HandlePress(const Input& input)
    {
        PointerEventData data;
        // The place of the press itself, not Position(), which may already have moved on within
        // the same frame.
        data.Position = input.PressPosition();
        data.PressPosition = data.Position;
        data.Hit = Raycast(data.Position, &data.OverUI);
        _pressTarget = HandlerFor(data.Hit);
        _pressPosition = data.Position;
        if (GameObject* target = _pressTarget.Get())
            Deliver(*target, PointerHook::Down, data);
    }

    void EventSystem::HandleRelease(const Input& input)
    {
        // Moved to a local and cleared before the hooks run, so PressTarget() is already empty
        // inside a click handler.
        const Ptr<GameObject> pressed = _pressTarget;
        _pressTarget = {};
        GameObject* target = pressed.Get();
        if (!target)
            return;
        // Done before the click is decided, so a button also loses its pressed state when the
        // pointer is released elsewhere.
        for (const auto& c : target->Components())
            if (auto* button = dynamic_cast<Button*>(c.get()))
                button->_pressed = false;
        PointerEventData data;
        data.Position = input.ReleasePosition();
        data.PressPosition = _pressPosition;
        data.Hit = Raycast(data.Position, &data.OverUI);
        data.PressTarget = pressed;
        // Handlers are compared, not hits: pressing one child of a button and releasing over
        // another still clicks if neither child has a handler of its own.
        if (HandlerFor(data.Hit) == pressed)
            Deliver(*target, PointerHook::Click, data);
    }
}
