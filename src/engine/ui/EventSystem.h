// Routes the primary pointer's press and click to the topmost UI element under it, or,
// when no UI element is hit, to the scene object a scene ray finds.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"
#include "engine/ui/CanvasItem.h"

namespace Engine
{
    class Graphic;
    class Input;

    class EventSystem
    {
    public:
        // Finds the scene object under a screen point (camera ray and physics raycast).
        using SceneRaycast = std::function<Ptr<GameObject>(glm::vec2 screenPoint)>;

        // Reads the given input; without one, Input::Current() at each Process.
        explicit EventSystem(std::shared_ptr<Input> input = nullptr);

        void SetSceneRaycast(SceneRaycast raycast) { _sceneRaycast = std::move(raycast); }

        // Once per frame after the input is latched. A press goes to the handler of what is
        // under PressPosition; a release gives a click when the handler under ReleasePosition
        // is the object that took the press. Both in one frame: the press first, unless the
        // pointer is still down afterwards (released, then pressed again), when the release
        // of the earlier press comes first.
        void Process();

        // The topmost UI graphic under the point: overlay canvases that take pointer hits,
        // the highest sorting order first, and within a canvas the last in hierarchy order.
        [[nodiscard]] Graphic* RaycastUI(glm::vec2 screenPoint) const;
        // What a press at the point would hit: a UI element, else the scene ray's object.
        [[nodiscard]] Ptr<GameObject> Raycast(glm::vec2 screenPoint, bool* overUI = nullptr) const;

        // The object that takes events for a hit: the hit object or its nearest parent with an
        // enabled PointerHandler component; nullptr when there is none.
        [[nodiscard]] static Ptr<GameObject> HandlerFor(const Ptr<GameObject>& hit);

        // The object that took the current press (none once released).
        [[nodiscard]] Ptr<GameObject> PressTarget() const { return _pressTarget; }

    private:
        void HandlePress(const Input& input);
        void HandleRelease(const Input& input);
        [[nodiscard]] Input& CurrentInput() const;

        std::shared_ptr<Input> _input;
        SceneRaycast _sceneRaycast;
        mutable std::vector<CanvasItem> _items;  // scratch for raycasts
        Ptr<GameObject> _pressTarget;
        glm::vec2 _pressPosition{0.0f};
    };
}
