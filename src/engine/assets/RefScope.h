// Where reference paths of a template, scene or clone resolve while it is being built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class GameObject;
    class Scene;

    // Targets a clone refers to outside the copied tree, by index ({"$external": i}, {"$asset": i}).
    struct CloneTables
    {
        std::vector<Ptr<Object>> Externals;
        std::vector<std::shared_ptr<Asset>> Assets;
    };

    struct RefScope
    {
        enum class Kind
        {
            Template,  // paths below the instance root; "" is the root
            Scene,     // paths start with a root object's name
            Clone      // objects by pre-order index ({"$node": i}); paths as for templates
        };
        Kind ScopeKind = Kind::Template;
        GameObject* Root = nullptr;
        Scene* Roots = nullptr;
        const std::vector<GameObject*>* Nodes = nullptr;
        const CloneTables* Tables = nullptr;

        [[nodiscard]] GameObject* Resolve(const std::string& path) const;
    };
}
