// Behaviour attached to a scene object, with the engine's lifecycle hooks.
#pragma once

#include <string>
#include <type_traits>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class GameObject;
    class Transform;
    class Collider;
    struct PointerEventData;

    class Component : public Object
    {
    public:
        ~Component() override = default;

        [[nodiscard]] GameObject& Owner() const { return *_owner; }
        [[nodiscard]] Transform& GetTransform() const;

        // Enabled components get their per-frame step and pointer and trigger hooks.
        [[nodiscard]] bool Enabled() const { return _enabled; }
        void SetEnabled(bool enabled);
        // Enabled and its object active in the hierarchy.
        [[nodiscard]] bool IsActiveAndEnabled() const;

        // Lifecycle hooks. Created runs when the component is added (or when the
        // object holding it is instantiated, after every component of the new tree
        // exists and its fields are read); Start runs before the component's first
        // frame step; Destroyed runs before the component is freed.
        virtual void Created() {}
        virtual void Start() {}
        virtual void OnEnable() {}
        virtual void OnDisable() {}
        virtual void Destroyed() {}
        virtual void Update() {}
        virtual void LateUpdate() {}
        // Once per fixed step (0.02 s of game time), before collision is resolved.
        virtual void FixedUpdate() {}
        virtual void OnTriggerEnter(Collider&) {}
        virtual void OnTriggerExit(Collider&) {}
        virtual void OnPointerDown(const PointerEventData&) {}
        virtual void OnPointerClick(const PointerEventData&) {}

        // Type name under which the asset registry knows this component ("" if none).
        [[nodiscard]] virtual const char* TypeName() const { return ""; }

        // Whether T overrides Start, Update or LateUpdate: only such components are visited by
        // the frame step. Set on every component the engine creates (AddComponent, templates,
        // clones); a component made otherwise is visited (the safe default).
        template <typename T>
        static constexpr bool TakesFrameSteps = !std::is_same_v<decltype(&T::Start), void (Component::*)()> ||
                                                !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
                                                !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        [[nodiscard]] bool FrameStepped() const { return _frameSteps; }
        // @warning For the engine's factories only.
        void SetFrameStepped(bool stepped);

    private:
        friend class GameObject;
        friend class SceneManager;
        // Delivers OnEnable or OnDisable when the effective state differs from the last
        // one delivered, so that nested activation changes never double a hook.
        void SyncEnabled();

        GameObject* _owner = nullptr;
        bool _enabled = true;
        bool _started = false;
        bool _created = false;
        bool _frameSteps = true;
        bool _enableDelivered = false;
    };
}
