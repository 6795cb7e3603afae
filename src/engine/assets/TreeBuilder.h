// Builds object trees from template, scene or clone JSON in two phases: first every
// object and component (no hooks), then Finish reads every field (references resolve
// anywhere in the new tree) and runs the Created hooks in build order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/LoadReport.h"
#include "engine/assets/RefScope.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class AssetDatabase;
    class Component;
    class GameObject;
    class ObjectTemplate;
    class Scene;
    class SceneAsset;
    class Transform;

    class TreeBuilder
    {
    public:
        // `tables` is given for clones only.
        explicit TreeBuilder(AssetDatabase& assets, const CloneTables* tables = nullptr);
        ~TreeBuilder();
        TreeBuilder(const TreeBuilder&) = delete;
        TreeBuilder& operator=(const TreeBuilder&) = delete;

        // The template's root object (under parent, else a root of scene), or null when unreadable.
        GameObject* BuildTemplate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, Transform* parent);
        // Every object of a scene file; false when its object list is unreadable.
        bool BuildScene(const SceneAsset& asset, Scene& scene);
        // A tree written by TreeWriter.
        GameObject* BuildClone(const nlohmann::json& node, const std::string& name, Scene& scene, Transform* parent);

        void Finish();

    private:
        struct Pending
        {
            Ptr<Component> Target;
            const TypeRegistry::Entry* Entry;
            const nlohmann::json* Block;
            std::string Pointer;
            const LoadReport* Report;
            const RefScope* Scope;
        };

        GameObject* BuildNode(const nlohmann::json& node, const std::string& pointer, const LoadReport& report, Scene& scene,
                              Transform* parent, RefScope& scope, const std::string& defaultName);
        GameObject* BuildTemplateReference(const nlohmann::json& node, const std::string& pointer, const LoadReport& report,
                                           Scene& scene, Transform* parent);
        void BuildComponent(GameObject& object, const nlohmann::json& block, const std::string& pointer, const LoadReport& report,
                            const RefScope& scope);
        const LoadReport& NewReport(std::string file, bool silent);
        RefScope& NewScope(RefScope scope);

        AssetDatabase& _assets;
        const CloneTables* _tables;
        std::vector<GameObject*> _nodes;  // pre-order, for clone node indices
        std::vector<Pending> _pending;
        std::vector<const ObjectTemplate*> _expanding;  // nested templates being built (cycle guard)
        std::vector<std::shared_ptr<const ObjectTemplate>> _keepAlive;
        std::vector<std::unique_ptr<LoadReport>> _reports;
        std::vector<std::unique_ptr<RefScope>> _scopes;
    };
}
