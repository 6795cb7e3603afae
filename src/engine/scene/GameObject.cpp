// Scene objects: activation, children, components and immediate destruction.
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneChanges.h"

namespace Engine
{
    // The new object is in no list yet: the caller must put it in its parent's _ownedChildren or
    // the scene's _roots, where Detach later looks for it.
    GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

    // Members go in reverse order: children first, then components. No hooks run here;
    // Destroy has run them already (or the object never was part of a live scene).
    GameObject::~GameObject() = default;

    // Nothing is cached: the walk goes up to the root, and one inactive object on the way is
    // enough for false.
    bool GameObject::ActiveInHierarchy() const
    {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (!t->Owner()._activeSelf)
                return false;
        return true;
    }

    void GameObject::SetActive(bool active)
    {
        if (_activeSelf == active || !IsAlive())
            return;
        _activeSelf = active;
        // Only activation is noted, since it can bring in components the last walk left out.
        // Deactivation needs no new walk: LateUpdate tests IsActiveAndEnabled on each component
        // before calling it.
        if (active)
            SceneChanges::Note();
        SyncEnabledTree();
    }

    GameObject& GameObject::CreateChild(std::string name)
    {
        auto child = std::make_unique<GameObject>(std::move(name), *_scene);
        GameObject& ref = *child;
        // The parent's _children is the plain list that tree walks use, while _ownedChildren holds
        // the ownership; the two must stay in step. No stepped count goes up, as a new object has
        // no components.
        ref._transform._parent = &_transform;
        _transform._children.push_back(&ref._transform);
        _ownedChildren.push_back(std::move(child));
        return ref;
    }

    Component& GameObject::AddComponentDeferred(std::unique_ptr<Component> component)
    {
        Component& ref = *component;
        Attach(std::move(component), false);
        return ref;
    }

    void GameObject::Attach(std::unique_ptr<Component> component, bool runHooks)
    {
        component->_owner = this;
        Component& ref = *component;
        // The counts balance only if FrameStepped gives the same answer here and in
        // DestroyComponent, so the flag must be set before the component is attached.
        if (ref.FrameStepped())
            CountOwnStepped(1);
        // Stored before the hooks run, so that Created can already find the component on its
        // object, or destroy it. `ref` stays valid when the vector grows, because only the owning
        // pointers move.
        _components.push_back(std::move(component));
        if (runHooks)
            RunCreated(ref);
    }

    void GameObject::RunCreated(Component& component)
    {
        if (component._created || !component.IsAlive())
            return;
        // Created may destroy its own component; the scope keeps the memory, so the IsAlive test
        // after it can still read it.
        HookScope scope;
        // Set before the call, so a nested RunCreated from inside Created returns at the first
        // test.
        component._created = true;
        component.Created();
        if (component.IsAlive())
            component.SyncEnabled();
    }

    void GameObject::DestroyComponent(Component& component)
    {
        if (!component.IsAlive() || component._owner != this)
            return;
        HookScope scope;
        RunComponentDestroyHooks(component);
        // Searched only after the hooks, which may add or remove components and so invalidate an
        // iterator taken earlier.
        auto it = std::find_if(_components.begin(), _components.end(), [&](const auto& c) { return c.get() == &component; });
        if (it == _components.end())
            return;
        // Taken out before the erase, which would otherwise free the component on the spot instead
        // of leaving it to Retire.
        std::unique_ptr<Component> owned = std::move(*it);
        _components.erase(it);
        if (owned->FrameStepped())
            CountOwnStepped(-1);
        HookScope::Retire(std::move(owned));
    }

    void GameObject::RunComponentDestroyHooks(Component& component)
    {
        // Marked dead first so that a hook destroying it again does nothing.
        const bool wasEnabled = component._enableDelivered;
        component._enableDelivered = false;
        SceneChanges::Note();
        component.MarkDead();
        if (wasEnabled)
            component.OnDisable();
        // A component whose Created never ran, such as a deferred one, gets no Destroyed either.
        if (component._created)
            component.Destroyed();
    }

    void GameObject::DontDestroyOnLoad()
    {
        if (_transform.Parent())
            Log::Warning("DontDestroyOnLoad: '" + _name + "' is not a root object; it goes with its scene");
        // The flag is set on a child too, but ApplySingleLoad reads it on root objects only.
        _dontDestroyOnLoad = true;
    }

    void Destroy(const Ptr<GameObject>& object)
    {
        if (GameObject* o = object.Get())
            o->DestroyTree();
    }

    void GameObject::DestroyTree()
    {
        HookScope scope;
        // The whole tree reads dead before any hook runs: destroying any part of it again,
        // from a hook, is then a no-op.
        MarkTreeDead();
        RunDestroyHooks();
        // Detached last, so hooks still find the object under its parent and in its scene.
        // Children and components stay owned by it, so the whole tree is retired as one piece.
        HookScope::Retire(Detach());
    }

    void GameObject::MarkTreeDead()
    {
        SceneChanges::Note();
        // Marks game objects only; each component is marked in RunComponentDestroyHooks, just
        // before its own hooks.
        MarkDead();
        for (const Transform* child : _transform._children)
            child->Owner().MarkTreeDead();
    }

    void GameObject::RunDestroyHooks()
    {
        // Snapshots: hooks may add or remove children and components meanwhile.
        const std::vector<Transform*> children = _transform._children;
        for (Transform* child : children)
            child->Owner().RunDestroyHooks();
        std::vector<Ptr<Component>> components;
        components.reserve(_components.size());
        for (const auto& c : _components)
            components.push_back(PtrOf(c.get()));
        // A component that an earlier hook destroyed gives null here, so its hooks do not run
        // twice.
        for (const Ptr<Component>& c : components)
            if (Component* component = c.Get())
                RunComponentDestroyHooks(*component);
    }

    std::unique_ptr<GameObject> GameObject::Detach()
    {
        Transform* parent = _transform._parent;
        if (!parent)
            return _scene->ReleaseRoot(*this);
        std::erase(parent->_children, &_transform);
        // Counting starts at the parent, so this object keeps its own total. With 3 stepped
        // components in this subtree and 5 in the parent's, the parent is left with 2.
        if (_steppedInTree != 0)
            parent->_owner->CountStepped(-_steppedInTree);
        auto& siblings = parent->_owner->_ownedChildren;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        _transform._parent = nullptr;
        return owned;
    }

    void GameObject::SetSceneTree(Scene& scene)
    {
        _scene = &scene;
        for (const auto& child : _ownedChildren)
            child->SetSceneTree(scene);
    }

    void GameObject::SyncEnabledTree()
    {
        HookScope scope;
        std::vector<Ptr<Component>> components;
        // Collected before any hook runs, since hooks may change the lists being walked.
        // Components that AddComponent attaches meanwhile get their sync from RunCreated.
        CollectComponents(components);
        for (const Ptr<Component>& c : components)
            if (Component* component = c.Get())
                component->SyncEnabled();
    }

    void GameObject::CollectComponents(std::vector<Ptr<Component>>& out) const
    {
        for (const auto& c : _components)
            out.push_back(PtrOf(c.get()));
        for (const auto& child : _ownedChildren)
            child->CollectComponents(out);
    }

    void GameObject::CountStepped(int count)
    {
        // For A with child B and grandchild C, one stepped component added to C raises
        // _steppedInTree by 1 on all three, but _steppedHere on C alone.
        for (Transform* t = &_transform; t; t = t->_parent)
            t->_owner->_steppedInTree += count;
    }

    void GameObject::CountOwnStepped(int count)
    {
        _steppedHere += count;
        CountStepped(count);
    }

    void GameObject::CollectSteppedComponents(std::vector<Component*>& out) const
    {
        // Returning here drops the whole subtree. Testing _activeSelf alone is enough because the
        // walk comes down from the roots, so an inactive ancestor has already stopped it.
        if (_steppedInTree == 0 || !_activeSelf || !IsAlive())
            return;
        if (_steppedHere != 0)
            for (const auto& c : _components)
                if (c->FrameStepped() && c->Enabled() && c->IsAlive())
                    out.push_back(c.get());
        for (const auto& child : _ownedChildren)
            child->CollectSteppedComponents(out);
    }

}
