// A scene object: name, active flag, transform, components and children.
// Objects are owned by their parent (or, at the root, by their scene) and freed
// at once when destroyed; hold them through Ptr<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    class Scene;

    class GameObject : public Object
    {
    public:
        // Use Scene::CreateObject or GameObject::CreateChild; objects never live on their own.
        GameObject(std::string name, Scene& scene);
        ~GameObject() override;

        [[nodiscard]] const std::string& Name() const { return _name; }
        void SetName(std::string name) { _name = std::move(name); }

        [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
        [[nodiscard]] bool ActiveInHierarchy() const;
        // Runs OnEnable/OnDisable on the components whose effective state changes.
        void SetActive(bool active);

        [[nodiscard]] Transform& GetTransform() { return _transform; }
        [[nodiscard]] const Transform& GetTransform() const { return _transform; }
        [[nodiscard]] Scene& OwnerScene() const { return *_scene; }
        [[nodiscard]] Ptr<GameObject> Self() { return PtrOf(this); }

        // A new child object at the parent's origin.
        GameObject& CreateChild(std::string name);

        // Adds a component; Created (then OnEnable when active) runs unless `deferCreated`
        // is set, which the asset loader uses to read fields first and call Created itself.
        template <typename T, typename... Args>
        T& AddComponent(Args&&... args)
        {
            static_assert(std::is_base_of_v<Component, T>);
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            component->SetFrameStepped(Component::TakesFrameSteps<T>);
            T& ref = *component;
            Attach(std::move(component), true);
            return ref;
        }
        Component& AddComponentDeferred(std::unique_ptr<Component> component);  // no hooks yet
        void RunCreated(Component& component);  // Created, then OnEnable when active

        template <typename T>
        [[nodiscard]] T* GetComponent() const
        {
            for (auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                    return t;
            return nullptr;
        }
        // On this object, then up the parents.
        template <typename T>
        [[nodiscard]] T* GetComponentInParent() const
        {
            for (const Transform* t = &_transform; t; t = t->Parent())
                if (auto* c = t->Owner().GetComponent<T>())
                    return c;
            return nullptr;
        }
        // On this object, then its descendants depth first; inactive objects are skipped
        // unless includeInactive.
        template <typename T>
        [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const
        {
            if (!includeInactive && !ActiveInHierarchy())
                return nullptr;
            if (auto* c = GetComponent<T>())
                return c;
            for (const Transform* child : _transform.Children())
                if (auto* c = child->Owner().GetComponentInChildren<T>(includeInactive))
                    return c;
            return nullptr;
        }
        template <typename T>
        void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
        {
            if (!includeInactive && !ActiveInHierarchy())
                return;
            for (auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                    out.push_back(t);
            for (const Transform* child : _transform.Children())
                child->Owner().GetComponentsInChildren<T>(out, includeInactive);
        }

        [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

        // Enabled, frame-stepped components of this object and its active descendants, depth
        // first. Raw pointers: hold them only inside a HookScope (which keeps memory alive).
        void CollectSteppedComponents(std::vector<Component*>& out) const;

        // Runs Destroyed on the component and frees it.
        void DestroyComponent(Component& component);

        // Kept alive across scene loads (only meaningful for root objects).
        void DontDestroyOnLoad();
        [[nodiscard]] bool SurvivesSceneLoad() const { return _dontDestroyOnLoad; }

    private:
        friend class Transform;
        friend class Scene;
        friend class Component;
        friend void Destroy(const Ptr<GameObject>& object);
        void Attach(std::unique_ptr<Component> component, bool runHooks);
        void DestroyTree();
        void MarkTreeDead();
        void RunDestroyHooks();
        void RunComponentDestroyHooks(Component& component);
        // Takes this object out of its parent or scene; the caller owns it then.
        std::unique_ptr<GameObject> Detach();
        void SetSceneTree(Scene& scene);
        void SyncEnabledTree();
        void CollectComponents(std::vector<Ptr<Component>>& out) const;
        // Adds `count` frame-stepped components to this object's subtree and its ancestors'.
        void CountStepped(int count);
        // The same for components of this object itself.
        void CountOwnStepped(int count);

        std::string _name;
        Scene* _scene;
        Transform _transform{*this};
        bool _activeSelf = true;
        bool _dontDestroyOnLoad = false;
        // Frame-stepped components in this subtree, enabled or not; the frame step skips
        // subtrees without any.
        int _steppedInTree = 0;
        // Of those, on this object: the walk reads its component list only when there are any.
        int _steppedHere = 0;
        std::vector<std::unique_ptr<Component>> _components;
        std::vector<std::unique_ptr<GameObject>> _ownedChildren;
    };

    // Destroys an object at once: children first, each component's Destroyed runs,
    // every Ptr to them tests false afterwards. Safe on an object already destroyed.
    void Destroy(const Ptr<GameObject>& object);
}
