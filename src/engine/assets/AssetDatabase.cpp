// Asset files: reading and caching, config types, instantiation and cloning.
#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/assets/TreeWriter.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Engine
{
    using nlohmann::json;

    namespace
    {
        std::string FromSuffix(const std::string& referencedFrom)
        {
            return referencedFrom.empty() ? "" : " (referenced from " + referencedFrom + ")";
        }
    }

    namespace
    {
        AssetDatabase* current = nullptr;
    }

    AssetDatabase::AssetDatabase() : AssetDatabase(VARDOK_ASSETS_DIR) {}
    AssetDatabase::AssetDatabase(std::string root) : _root(std::move(root)) {}

    AssetDatabase::~AssetDatabase()
    {
        if (current == this)
            current = nullptr;
    }

    AssetDatabase& AssetDatabase::Current()
    {
        static AssetDatabase fallback;
        return current ? *current : fallback;
    }

    void AssetDatabase::SetCurrent(AssetDatabase* assets) { current = assets; }

    void AssetDatabase::SetRoot(std::string root)
    {
        _root = std::move(root);
        _cache.clear();
        _failed.clear();
    }

    std::string AssetDatabase::FullPath(const std::string& path) const
    {
        if (!path.empty() && path.front() == '/')
            return path;
        return _root + "/" + path;
    }

    std::unique_ptr<json> AssetDatabase::ReadJson(const std::string& path, const std::string& referencedFrom)
    {
        const std::string full = FullPath(path);
        std::ifstream file(full);
        if (!file)
        {
            Log::Error(path + ": cannot open " + full + FromSuffix(referencedFrom));
            return nullptr;
        }
        std::stringstream text;
        text << file.rdbuf();
        try
        {
            return std::make_unique<json>(json::parse(text.str()));
        }
        catch (const json::parse_error& e)
        {
            // e.what() starts with the library's "[json.exception.parse_error.101] " tag.
            std::string what = e.what();
            if (const std::size_t tag = what.find("] "); tag != std::string::npos)
                what = what.substr(tag + 2);
            Log::Error(path + ": broken JSON: " + what);
            return nullptr;
        }
    }

    std::shared_ptr<Asset> AssetDatabase::Cached(const std::string& path, bool& failedBefore) const
    {
        failedBefore = _failed.contains(path);
        auto it = _cache.find(path);
        return it == _cache.end() ? nullptr : it->second;
    }

    void AssetDatabase::Remember(const std::string& path, std::shared_ptr<Asset> asset)
    {
        if (!asset)
        {
            _failed.insert(path);
            return;
        }
        asset->_path = path;
        _cache[path] = std::move(asset);
    }

    std::shared_ptr<ObjectTemplate> AssetDatabase::LoadTemplate(const std::string& path, const std::string& referencedFrom)
    {
        bool failed = false;
        if (std::shared_ptr<Asset> cached = Cached(path, failed))
        {
            auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(cached);
            if (!tpl)
                Log::Error(path + ": is not an object template" + FromSuffix(referencedFrom));
            return tpl;
        }
        if (failed)
            return nullptr;
        std::unique_ptr<json> root = ReadJson(path, referencedFrom);
        std::shared_ptr<ObjectTemplate> tpl;
        if (root && !root->is_object())
            Log::Error(path + ": expected an object template {\"name\": ..., \"components\": [...]}, got " + DescribeJson(*root));
        else if (root)
            tpl = std::make_shared<ObjectTemplate>(std::move(*root));
        Remember(path, tpl);
        return tpl;
    }

    std::shared_ptr<SceneAsset> AssetDatabase::LoadScene(const std::string& path)
    {
        bool failed = false;
        if (std::shared_ptr<Asset> cached = Cached(path, failed))
        {
            auto scene = std::dynamic_pointer_cast<SceneAsset>(cached);
            if (!scene)
                Log::Error(path + ": is not a scene");
            return scene;
        }
        if (failed)
            return nullptr;
        std::unique_ptr<json> root = ReadJson(path);
        std::shared_ptr<SceneAsset> scene = root ? std::make_shared<SceneAsset>(std::move(*root)) : nullptr;
        Remember(path, scene);
        return scene;
    }

    std::shared_ptr<ConfigAsset> AssetDatabase::LoadConfig(const std::string& path, const std::string& referencedFrom)
    {
        bool failed = false;
        if (std::shared_ptr<Asset> cached = Cached(path, failed))
        {
            auto config = std::dynamic_pointer_cast<ConfigAsset>(cached);
            if (!config)
                Log::Error(path + ": is not a config asset" + FromSuffix(referencedFrom));
            return config;
        }
        if (failed)
            return nullptr;
        std::unique_ptr<json> root = ReadJson(path, referencedFrom);
        if (!root)
        {
            Remember(path, nullptr);
            return nullptr;
        }
        const LoadReport report(path, false);
        const auto type = root->is_object() ? root->find("type") : root->end();
        if (!root->is_object() || type == root->end() || !type->is_string())
        {
            report.Error(root->is_object() ? "/type" : "", "expected a config asset {\"type\": \"TypeName\", ...}");
            Remember(path, nullptr);
            return nullptr;
        }
        const TypeRegistry::Entry* entry = _types.Find(type->get<std::string>());
        if (!entry || entry->IsComponent)
        {
            report.Error("/type", "unknown config type " + DescribeJson(*type));
            Remember(path, nullptr);
            return nullptr;
        }
        std::shared_ptr<ConfigAsset> config = entry->MakeConfig();
        // Cached before its fields are read, so that configs referring to each other resolve.
        Remember(path, config);
        JsonReader(*this, report, nullptr)
            .ReadObject(*root, "", [&](FieldVisitor& v) { entry->VisitConfig(*config, v); }, {"type"}, entry->Name);
        return config;
    }

    void AssetDatabase::ReportWrongConfigType(const std::string& path, const ConfigAsset& config, const std::type_info& wanted) const
    {
        Log::Error(path + ": is a config of type " + _types.NameOf(typeid(config)) + ", expected " + _types.NameOf(wanted));
    }

    void AssetDatabase::ReleaseUnused()
    {
        std::erase_if(_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
        _failed.clear();
    }

    Ptr<GameObject> AssetDatabase::Build(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, Transform* parent, const Pose* pose)
    {
        if (!tpl)
            return {};
        if (parent && !parent->Owner().IsAlive())
        {
            Log::Error("Instantiate " + tpl->Path() + ": the parent is destroyed; nothing made");
            return {};
        }
        TreeBuilder builder(*this);
        GameObject* root = builder.BuildTemplate(tpl, scene, parent);
        if (!root)
            return {};
        if (pose)
        {
            root->GetTransform().SetPosition(pose->Position);
            root->GetTransform().SetRotation(pose->Rotation);
        }
        Ptr<GameObject> result = root->Self();
        builder.Finish();
        return result;
    }

    Ptr<GameObject> AssetDatabase::Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene)
    {
        return Build(tpl, scene, nullptr, nullptr);
    }

    Ptr<GameObject> AssetDatabase::Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Transform& parent)
    {
        return Build(tpl, parent.Owner().OwnerScene(), &parent, nullptr);
    }

    Ptr<GameObject> AssetDatabase::Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, const glm::vec3& position,
                                               const glm::quat& rotation)
    {
        const Pose pose{position, rotation};
        return Build(tpl, scene, nullptr, &pose);
    }

    Ptr<GameObject> AssetDatabase::Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Transform& parent,
                                               const glm::vec3& position, const glm::quat& rotation)
    {
        const Pose pose{position, rotation};
        return Build(tpl, parent.Owner().OwnerScene(), &parent, &pose);
    }

    Ptr<GameObject> AssetDatabase::Clone(GameObject& original, Transform* parent)
    {
        if (!original.IsAlive() || (parent && !parent->Owner().IsAlive()))
            return {};
        TreeWriter writer(_types);
        const json node = writer.Write(original);
        TreeBuilder builder(*this, &writer.Tables);
        Scene& scene = parent ? parent->Owner().OwnerScene() : original.OwnerScene();
        GameObject* root = builder.BuildClone(node, original.Name(), scene, parent);
        if (!parent)
        {
            root->GetTransform().SetPosition(original.GetTransform().Position());
            root->GetTransform().SetRotation(original.GetTransform().Rotation());
            root->GetTransform().LocalScale = original.GetTransform().LossyScale();
        }
        Ptr<GameObject> result = root->Self();
        builder.Finish();
        return result;
    }

    bool AssetDatabase::Populate(const SceneAsset& asset, Scene& scene)
    {
        TreeBuilder builder(*this);
        const bool ok = builder.BuildScene(asset, scene);
        builder.Finish();
        return ok;
    }
}
