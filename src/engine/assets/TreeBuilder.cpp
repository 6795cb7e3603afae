// Object trees from JSON nodes: inline objects, nested template references with pose
// overrides, registered components; fields and Created hooks once the tree exists.
#include "engine/assets/TreeBuilder.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLimits.h"

namespace Engine
{
    using nlohmann::json;

    namespace
    {
        // Builds object trees from JSON recursively and leaves component fields for later.
        // BuildNode creates an object, its components and its children, and passes nodes with a
        // "template" key to BuildTemplateReference, which comes back through BuildTemplate.
        // BuildComponent queues each component with raw pointers to its JSON block, report and
        // scope. Finish must therefore run after the building calls and while that JSON is still
        // alive; it reads the queued fields and then runs the hooks.
        const std::string DefaultObjectName = "GameObject";

        std::string NameFromPath(const std::string& path)
        {
            // "props/crate.json" gives "crate"; an empty path, as for a template made in code,
            // gives the default name.
            std::string stem = std::filesystem::path(path).stem().string();
            return stem.empty() ? DefaultObjectName : stem;
        }
    }

    TreeBuilder::TreeBuilder(AssetDatabase& assets, const CloneTables* tables) : _assets(assets), _tables(tables) {}
    TreeBuilder::~TreeBuilder() = default;

    const LoadReport& TreeBuilder::NewReport(std::string file, bool silent)
    {
        // Held by unique_ptr so that the address stays the same when the vector grows: queued
        // components keep pointers to their report until Finish.
        _reports.push_back(std::make_unique<LoadReport>(std::move(file), silent));
        return *_reports.back();
    }

    RefScope& TreeBuilder::NewScope(RefScope scope)
    {
        // On the heap for the same reason as reports; BuildNode also sets Root on this very copy
        // after it is handed out.
        _scopes.push_back(std::make_unique<RefScope>(scope));
        return *_scopes.back();
    }

    GameObject* TreeBuilder::BuildTemplate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, Transform* parent)
    {
        // Queued components point into this template's JSON, so the builder shares ownership of it
        // beyond this call.
        _keepAlive.push_back(tpl);
        // The flag is read here before it is set below, so a template used twice in one tree
        // reports its errors only the first time.
        const LoadReport& report = NewReport(tpl->Path().empty() ? "template made in code" : tpl->Path(), tpl->_errorsReported);
        tpl->_errorsReported = true;
        RefScope& scope = NewScope({RefScope::Kind::Template});
        // Holds the chain of templates now being expanded, not all those used: popping after the
        // build lets two siblings use the same template, while an ancestor is still found. The
        // JSON path restarts at "" because the new report names the template's own file.
        _expanding.push_back(tpl.get());
        GameObject* root = BuildNode(tpl->Json(), "", report, scene, parent, scope, NameFromPath(tpl->Path()));
        _expanding.pop_back();
        return root;
    }

    // The asset is not kept alive here, so the caller must hold it until Finish has read the
    // component blocks. False means nothing was built; a bad entry inside the list is only logged
    // and skipped, and the result is still true.
    bool TreeBuilder::BuildScene(const SceneAsset& asset, Scene& scene)
    {
        const json& root = asset.Json();
        const LoadReport& report = NewReport(asset.Path(), asset._errorsReported);
        asset._errorsReported = true;
        const auto objects = root.is_object() ? root.find("objects") : root.end();
        if (!root.is_object() || objects == root.end() || !objects->is_array())
        {
            report.Error(root.is_object() ? "/objects" : "", "expected a scene {\"objects\": [...]}, got " + DescribeJson(root));
            return false;
        }
        // Visits no fields; the call is there for its warnings about keys other than "objects".
        JsonReader(_assets, report, nullptr).ReadObject(root, "", [](FieldVisitor&) {}, {"objects"}, "scene");
        RefScope& scope = NewScope({RefScope::Kind::Scene, nullptr, &scene});
        for (std::size_t i = 0; i < objects->size(); ++i)
            BuildNode((*objects)[i], "/objects/" + std::to_string(i), report, scene, nullptr, scope, DefaultObjectName);
        return true;
    }

    // The scope refers to _nodes, which fills while the tree is built and is never cleared. Node
    // indices match only if this is the builder's first tree, so that the clone's root is entry 0.
    // The given name is a fallback for a node without a "name" of its own.
    GameObject* TreeBuilder::BuildClone(const json& node, const std::string& name, Scene& scene, Transform* parent)
    {
        const LoadReport& report = NewReport("clone of '" + name + "'", false);
        RefScope& scope = NewScope({RefScope::Kind::Clone, nullptr, nullptr, &_nodes, _tables});
        return BuildNode(node, "", report, scene, parent, scope, name);
    }

    GameObject* TreeBuilder::BuildNode(const json& node, const std::string& pointer, const LoadReport& report, Scene& scene,
                                       Transform* parent, RefScope& scope, const std::string& defaultName)
    {
        if (!node.is_object())
        {
            report.Error(pointer, "expected an object, got " + DescribeJson(node));
            return nullptr;
        }
        // Such a node takes only pose, name and active state as overrides, so "components" or
        // "children" beside "template" end up as unknown keys.
        if (node.contains("template"))
            return BuildTemplateReference(node, pointer, report, scene, parent);

        std::string name = defaultName;
        bool active = true;
        glm::vec3 position(0.0f);
        // glm's constructor takes w first, so this is the identity rotation.
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        glm::vec3 scale(1.0f);
        // Read before the object exists because creating it needs the name. Fields that are absent
        // keep the defaults above, and no scope is needed as none of them is a reference.
        JsonReader(_assets, report, nullptr)
            .ReadObject(
                node, pointer,
                [&](FieldVisitor& v) {
                    v.Field("name", name);
                    v.Field("active", active);
                    v.BoundedField("position", position, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate);
                    v.Field("rotation", rotation);
                    v.BoundedField("scale", scale, -WorldLimits::MaxScale, WorldLimits::MaxScale);
                },
                {"components", "children"}, "object");

        GameObject& object = parent ? parent->Owner().CreateChild(name) : scene.CreateObject(name);
        Transform& transform = object.GetTransform();
        transform.LocalPosition = position;
        transform.LocalRotation = rotation;
        transform.LocalScale = scale;
        object.SetActive(active);
        // Added before the children are built, which gives the pre-order numbering that
        // TreeWriter::Index uses.
        _nodes.push_back(&object);
        // The first object built in a template or clone scope becomes the root its paths start
        // from. This has to come before the recursion, or a child sharing the scope would take the
        // place.
        if (!scope.Root && scope.ScopeKind != RefScope::Kind::Scene)
            scope.Root = &object;

        if (auto components = node.find("components"); components != node.end())
        {
            if (!components->is_array())
                report.Error(pointer + "/components", "expected an array of components, got " + DescribeJson(*components));
            else
                for (std::size_t i = 0; i < components->size(); ++i)
                    BuildComponent(object, (*components)[i], pointer + "/components/" + std::to_string(i), report, scope);
        }
        if (auto children = node.find("children"); children != node.end())
        {
            if (!children->is_array())
                report.Error(pointer + "/children", "expected an array of objects, got " + DescribeJson(*children));
            else
                for (std::size_t i = 0; i < children->size(); ++i)
                    BuildNode((*children)[i], pointer + "/children/" + std::to_string(i), report, scene, &transform, scope,
                              DefaultObjectName);
        }
        return &object;
    }

    // Builds the referenced template, then applies this node's overrides. With nested references
    // the inner overrides are applied first, so the outermost file wins.
    GameObject* TreeBuilder::BuildTemplateReference(const json& node, const std::string& pointer, const LoadReport& report,
                                                    Scene& scene, Transform* parent)
    {
        const json& path = node["template"];
        if (!path.is_string())
        {
            report.Error(pointer + "/template", "expected a template asset path, got " + DescribeJson(path));
            return nullptr;
        }
        std::shared_ptr<ObjectTemplate> tpl = _assets.LoadTemplate(path.get<std::string>(), report.Where(pointer + "/template"));
        if (!tpl)
            return nullptr;
        // If A includes B and B includes A, the chain holds A and B when A comes up again, and the
        // inner reference is dropped. Without this check the recursion would not end.
        if (std::find(_expanding.begin(), _expanding.end(), tpl.get()) != _expanding.end())
        {
            report.Error(pointer + "/template", "template " + DescribeJson(path) + " includes itself; left out");
            return nullptr;
        }
        GameObject* root = BuildTemplate(tpl, scene, parent);
        if (!root)
            return nullptr;

        // Overrides apply to the built root; a malformed one keeps the template's value.
        std::string name = root->Name();
        bool active = root->ActiveSelf();
        Transform& transform = root->GetTransform();
        // Pose values are read straight into the transform and replace the template's, they are
        // not added to it. Name and active state go through locals because they are applied by
        // setters. Messages use the report of the referencing file.
        JsonReader(_assets, report, nullptr)
            .ReadObject(
                node, pointer,
                [&](FieldVisitor& v) {
                    v.Field("name", name);
                    v.Field("active", active);
                    v.BoundedField("position", transform.LocalPosition, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate);
                    v.Field("rotation", transform.LocalRotation);
                    v.BoundedField("scale", transform.LocalScale, -WorldLimits::MaxScale, WorldLimits::MaxScale);
                },
                {"template"}, "template reference");
        root->SetName(std::move(name));
        root->SetActive(active);
        return root;
    }

    void TreeBuilder::BuildComponent(GameObject& object, const json& block, const std::string& pointer, const LoadReport& report,
                                     const RefScope& scope)
    {
        if (!block.is_object())
        {
            report.Error(pointer, "expected a component {\"type\": ...}, got " + DescribeJson(block));
            return;
        }
        const auto type = block.find("type");
        if (type == block.end() || !type->is_string())
        {
            report.Error(pointer + "/type", type == block.end() ? "missing component type name"
                                                                : "expected a component type name, got " + DescribeJson(*type));
            return;
        }
        const TypeRegistry::Entry* entry = _assets.Types().Find(type->get<std::string>());
        // The registry can also hold entries that are not components, so finding the name is not
        // enough.
        if (!entry || !entry->IsComponent)
        {
            report.Error(pointer + "/type", "unknown component type " + DescribeJson(*type) + "; left out");
            return;
        }
        Component& component = object.AddComponentDeferred(entry->MakeComponent());
        // Fields wait for Finish because a reference may name an object not built yet. Parents
        // queue before their children, which sets the hook order.
        _pending.push_back({PtrOf(&component), entry, &block, pointer, &report, &scope});
    }

    void TreeBuilder::Finish()
    {
        HookScope hooks;
        // All fields are read before the first hook runs, so a Created hook sees the other new
        // components filled in as well.
        for (const Pending& p : _pending)
            if (Component* c = p.Target.Get())
                JsonReader(_assets, *p.Report, p.Scope)
                    .ReadObject(
                        *p.Block, p.Pointer,
                        [&](FieldVisitor& v) {
                            // Starts from the current state, so a block without "enabled" leaves
                            // it as it is.
                            bool enabled = c->Enabled();
                            v.Field("enabled", enabled);
                            c->SetEnabled(enabled);
                            p.Entry->VisitComponent(*c, v);
                        },
                        {"type"}, p.Entry->Name);
        // The target is looked up again since an earlier hook may have removed it.
        for (const Pending& p : _pending)
            if (Component* c = p.Target.Get())
                c->Owner().RunCreated(*c);
        // Keeps a second Finish from reading the fields and running the hooks again.
        _pending.clear();
    }
}
