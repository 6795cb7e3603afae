// Clone's first half: index the tree, then write each object and registered component.
#include "engine/assets/TreeWriter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    using nlohmann::json;

    // Writes an object tree as the JSON that TreeBuilder::BuildClone reads. Index numbers the
    // whole tree first, because a reference can point to an object that WriteNode reaches only
    // later. Targets outside the tree collect in Tables, which the written indices refer to.
    json TreeWriter::Write(GameObject& root)
    {
        Index(root);
        return WriteNode(root);
    }

    void TreeWriter::Index(GameObject& object)
    {
        // Taken before the insertion, so the root is 0. A root with children A and C, where A has
        // child B, gives A 1, B 2 and C 3.
        const std::size_t node = _index.Nodes.size();
        _index.Nodes[&object] = node;
        std::size_t written = 0;
        // Counts registered components only: if the second of three is unregistered, the third
        // gets 1, its position in the written array.
        for (const auto& c : object.Components())
            if (_types.Find(typeid(*c)))
                _index.Components[c.get()] = {node, written++};
        for (Transform* child : object.GetTransform().Children())
            Index(child->Owner());
    }

    json TreeWriter::WriteNode(GameObject& object)
    {
        const Transform& t = object.GetTransform();
        json node = {{"name", object.Name()},
                     {"active", object.ActiveSelf()},
                     {"position", {t.LocalPosition.x, t.LocalPosition.y, t.LocalPosition.z}},
                     {"rotation", {t.LocalRotation.x, t.LocalRotation.y, t.LocalRotation.z, t.LocalRotation.w}},
                     {"scale", {t.LocalScale.x, t.LocalScale.y, t.LocalScale.z}}};
        json components = json::array();
        for (const auto& c : object.Components())
        {
            const TypeRegistry::Entry* entry = _types.Find(typeid(*c));
            if (!entry)
            {
                Log::Warning("Clone: '" + object.Name() + "' has a component of unregistered type " + typeid(*c).name() +
                             "; the copy goes without it");
                // Skips the same components as Index, which keeps the component numbers valid.
                continue;
            }
            json block = {{"type", entry->Name}, {"enabled", c->Enabled()}};
            // The block is already an object, so the writer adds fields beside "type" and
            // "enabled".
            JsonWriter writer(block, _index, Tables);
            entry->VisitComponent(*c, writer);
            components.push_back(std::move(block));
        }
        node["components"] = std::move(components);
        json children = json::array();
        for (Transform* child : t.Children())
            children.push_back(WriteNode(child->Owner()));
        node["children"] = std::move(children);
        return node;
    }
}
