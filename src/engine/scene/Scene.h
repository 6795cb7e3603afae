// A scene: a named set of root objects (each owning its subtree), loaded from a scene
// asset or built in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class GameObject;
    class Component;

    class Scene
    {
    public:
        // buildIndex is -1 for scenes outside the build list; path is the asset path ("" if built in code).
        explicit Scene(std::string name, int buildIndex = -1, std::string path = "");
        // Destroys every object (their hooks run).
        ~Scene();
        Scene(const Scene&) = delete;
        Scene& operator=(const Scene&) = delete;

        [[nodiscard]] const std::string& Name() const { return _name; }
        [[nodiscard]] int BuildIndex() const { return _buildIndex; }
        [[nodiscard]] const std::string& Path() const { return _path; }

        // A new root object at the origin.
        GameObject& CreateObject(std::string name);

        // A snapshot, safe to hold while objects are destroyed.
        [[nodiscard]] std::vector<Ptr<GameObject>> RootObjects() const;
        [[nodiscard]] std::size_t RootCount() const { return _roots.size(); }
        // "Root/child/grandchild"; nullptr when absent.
        [[nodiscard]] GameObject* Find(const std::string& path) const;

        // Destroys every root object and its subtree.
        void DestroyAll();

        // The frame step's walk (see GameObject::CollectSteppedComponents).
        void CollectSteppedComponents(std::vector<Component*>& out) const;

    private:
        friend class GameObject;
        friend class Transform;
        friend class SceneManager;
        std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
        void AdoptRoot(std::unique_ptr<GameObject> root);

        std::string _name;
        int _buildIndex;
        std::string _path;
        std::vector<std::unique_ptr<GameObject>> _roots;
    };
}
