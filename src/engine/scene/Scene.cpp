// Scene root list: creation, lookup, ownership hand-over and teardown.
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/SceneChanges.h"

namespace Engine
{
    Scene::Scene(std::string name, int buildIndex, std::string path)
        : _name(std::move(name)), _buildIndex(buildIndex), _path(std::move(path))
    {
    }

    // Objects must leave through Destroy while _roots still exists; merely freeing the list would
    // run no hooks.
    Scene::~Scene() { DestroyAll(); }

    GameObject& Scene::CreateObject(std::string name)
    {
        auto object = std::make_unique<GameObject>(std::move(name), *this);
        GameObject& ref = *object;
        _roots.push_back(std::move(object));
        return ref;
    }

    std::vector<Ptr<GameObject>> Scene::RootObjects() const
    {
        std::vector<Ptr<GameObject>> roots;
        roots.reserve(_roots.size());
        for (const auto& r : _roots)
            roots.push_back(PtrOf(r.get()));
        return roots;
    }

    GameObject* Scene::Find(const std::string& path) const
    {
        const std::size_t slash = path.find('/');
        // For "Root/child/grandchild" the slash is at 4 and the root name is "Root". Without a
        // slash, npos as the length takes the whole path.
        const std::string_view rootName = std::string_view(path).substr(0, slash);
        for (const auto& r : _roots)
            if (r->Name() == rootName)
            {
                if (slash == std::string::npos)
                    return r.get();
                Transform* t = r->GetTransform().Find(path.substr(slash + 1));
                // The first root with a matching name decides: later roots of the same name are
                // not searched.
                return t ? &t->Owner() : nullptr;
            }
        return nullptr;
    }

    void Scene::DestroyAll()
    {
        HookScope scope;
        // Destroy takes each root out of _roots, so the loop runs over a snapshot. A root already
        // destroyed by another's hook is passed over.
        for (const Ptr<GameObject>& root : RootObjects())
            Destroy(root);
    }

    void Scene::CollectSteppedComponents(std::vector<Component*>& out) const
    {
        for (const auto& r : _roots)
            r->CollectSteppedComponents(out);
    }

    std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root)
    {
        // `root` must be in this scene's _roots. Its _scene is left as it is; AdoptRoot updates
        // it.
        auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == &root; });
        std::unique_ptr<GameObject> owned = std::move(*it);
        _roots.erase(it);
        return owned;
    }

    void Scene::AdoptRoot(std::unique_ptr<GameObject> root)
    {
        root->_transform._parent = nullptr;
        SceneChanges::Note();
        // Every object in the subtree stores its scene, so a change of scene has to reach them
        // all.
        if (root->_scene != this)
            root->SetSceneTree(*this);
        _roots.push_back(std::move(root));
    }
}
