// Asset files: reading and caching, config types, instantiation and cloning.
#include "engine/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/assets/TreeWriter.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Engine
{
    using nlohmann::json;

    namespace
    {
        // An asset path as messages show it: paths come from authored strings of any length.
        std::string Shown(const std::string& path) { return ShortText(path, 160); }

        std::string FromSuffix(const std::string& referencedFrom)
        {
            return referencedFrom.empty() ? "" : " (referenced from " + referencedFrom + ")";
        }

        enum class AssetKind
        {
            Config,
            Scene,
            Template
        };

        // What an object at the top of a file holds, judged by the key each asset kind has there.
        AssetKind KindOf(const json& root)
        {
            // "type" is tested first, so a file holding both "type" and "objects" counts as a
            // config. With neither key it counts as a template. Callers make sure beforehand that
            // the root is an object.
            if (root.contains("type"))
                return AssetKind::Config;
            return root.contains("objects") ? AssetKind::Scene : AssetKind::Template;
        }

        std::string Describe(AssetKind kind, const json& root)
        {
            switch (kind)
            {
            // Indexing a const json needs the key to exist; KindOf answers Config only when "type"
            // is there.
            case AssetKind::Config: return "a config asset of type " + DescribeJson(root["type"]);
            case AssetKind::Scene: return "a scene";
            case AssetKind::Template: break;
            }
            return "an object template";
        }

        // The reference is the fault when there is one, so the message leads with it.
        void ReportWrongKind(const std::string& path, const std::string& referencedFrom, const std::string& is,
                             const std::string& expected)
        {
            // For a scene b.json named by a.json, the message reads: a.json: "b.json" is a scene,
            // expected an object template.
            if (referencedFrom.empty())
                Log::Error(Shown(path) + ": is " + is + ", expected " + expected);
            else
                Log::Error(referencedFrom + ": \"" + Shown(path) + "\" is " + is + ", expected " + expected);
        }
    }

    namespace
    {
        // Not owned; whoever sets it keeps the database alive.
        AssetDatabase* current = nullptr;
    }

    AssetDatabase::AssetDatabase() : AssetDatabase(VARDOK_ASSETS_DIR) {}
    AssetDatabase::AssetDatabase(std::string root) : _root(std::move(root)) {}

    AssetDatabase::~AssetDatabase()
    {
        // Without this, Current would go on returning a destroyed database. Another database that
        // has since become current is left alone.
        if (current == this)
            current = nullptr;
    }

    AssetDatabase& AssetDatabase::Current()
    {
        // Built on the first call, even when a current database is set, and kept until the program
        // ends.
        static AssetDatabase fallback;
        return current ? *current : fallback;
    }

    void AssetDatabase::SetCurrent(AssetDatabase* assets) { current = assets; }

    void AssetDatabase::SetRoot(std::string root)
    {
        // Both tables are keyed by the path as asked for, which now may mean another file. Assets
        // already handed out live on through their shared pointers.
        _root = std::move(root);
        _cache.clear();
        _failed.clear();
    }

    std::string AssetDatabase::FullPath(const std::string& path) const
    {
        // A path with a leading slash bypasses the root; with root "data", "configs/a.json"
        // becomes "data/configs/a.json".
        if (!path.empty() && path.front() == '/')
            return path;
        return _root + "/" + path;
    }

    std::unique_ptr<json> AssetDatabase::ReadJson(const std::string& path, const std::string& referencedFrom)
    {
        const std::string full = FullPath(path);
        std::error_code ec;
        // The error-code overload does not throw. A missing file is simply not a directory here
        // and is reported when opening fails below.
        const auto status = std::filesystem::status(full, ec);
        // Some platforms let a stream open a folder and fail only on reading, so folders are told
        // apart first to give a clearer message.
        if (status.type() == std::filesystem::file_type::directory)
        {
            Log::Error(Shown(path) + ": cannot open " + Shown(full) + ": it is a folder" + FromSuffix(referencedFrom));
            return nullptr;
        }
        std::ifstream file(full, std::ios::binary);
        std::stringstream text;
        // Streaming a buffer that yields no characters sets the fail bit on text, so an empty file
        // lands here although it opened well.
        if (!file || !(text << file.rdbuf()))
        {
            // An empty file reads nothing too; the parser names that.
            if (!file || std::filesystem::file_size(full, ec) != 0)
            {
                Log::Error(Shown(path) + ": cannot open " + Shown(full) + FromSuffix(referencedFrom));
                return nullptr;
            }
        }
        JsonParseResult parsed = ParseJson(text.str());
        if (!parsed.Ok())
        {
            Log::Error(Shown(path) + ": broken JSON: " + parsed.Error + FromSuffix(referencedFrom));
            return nullptr;
        }
        return std::make_unique<json>(std::move(parsed.Value));
    }

    std::shared_ptr<Asset> AssetDatabase::Cached(const std::string& path, bool& failedBefore) const
    {
        // A null result with failedBefore false means nothing is recorded for the path and the
        // caller should read the file.
        failedBefore = _failed.contains(path);
        auto it = _cache.find(path);
        return it == _cache.end() ? nullptr : it->second;
    }

    void AssetDatabase::Remember(const std::string& path, std::shared_ptr<Asset> asset)
    {
        // Null records a failure: later loads of the path return null without reading or logging
        // again, until SetRoot or ReleaseUnused clears the set.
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
            // All kinds share one cache, so the entry may be of another kind. That mismatch is
            // reported on each request and leaves the entry in place for the loads it suits.
            auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(cached);
            if (!tpl)
                ReportWrongKind(path, referencedFrom, dynamic_cast<SceneAsset*>(cached.get()) ? "a scene" : "a config asset",
                                "an object template");
            return tpl;
        }
        if (failed)
            return nullptr;
        std::unique_ptr<json> root = ReadJson(path, referencedFrom);
        if (!root)
        {
            // ReadJson has logged the reason, so remembering the failure keeps many references to
            // one broken file from repeating it.
            Remember(path, nullptr);
            return nullptr;
        }
        if (!root->is_object())
        {
            Log::Error(path + ": expected an object template {\"name\": ..., \"components\": [...]}, got " + DescribeJson(*root) +
                       FromSuffix(referencedFrom));
            Remember(path, nullptr);
            return nullptr;
        }
        // Another kind of asset is refused here and not cached, so that its rightful users
        // still load it as what it is.
        if (const AssetKind kind = KindOf(*root); kind != AssetKind::Template)
        {
            ReportWrongKind(path, referencedFrom, Describe(kind, *root), "an object template");
            return nullptr;
        }
        // The JSON is moved into the asset, so root must not be read after this.
        auto tpl = std::make_shared<ObjectTemplate>(std::move(*root));
        Remember(path, tpl);
        return tpl;
    }

    std::shared_ptr<SceneAsset> AssetDatabase::LoadScene(const std::string& path)
    {
        // Same order as LoadTemplate: cache, earlier failure, file, shape, kind. Scenes take no
        // referrer, so messages start with the scene's own path.
        bool failed = false;
        if (std::shared_ptr<Asset> cached = Cached(path, failed))
        {
            auto scene = std::dynamic_pointer_cast<SceneAsset>(cached);
            if (!scene)
                ReportWrongKind(path, "", dynamic_cast<ObjectTemplate*>(cached.get()) ? "an object template" : "a config asset",
                                "a scene");
            return scene;
        }
        if (failed)
            return nullptr;
        std::unique_ptr<json> root = ReadJson(path);
        if (!root)
        {
            Remember(path, nullptr);
            return nullptr;
        }
        if (!root->is_object())
        {
            Log::Error(path + ": expected a scene {\"objects\": [...]}, got " + DescribeJson(*root));
            Remember(path, nullptr);
            return nullptr;
        }
        // An object without "objects" is judged a template, so even an empty scene must have that
        // key. The mismatch is not remembered, which leaves the path open to the other loaders.
        if (const AssetKind kind = KindOf(*root); kind != AssetKind::Scene)
        {
            ReportWrongKind(path, "", Describe(kind, *root), "a scene {\"objects\": [...]}");
            return nullptr;
        }
        auto scene = std::make_shared<SceneAsset>(std::move(*root));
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
                ReportWrongKind(path, referencedFrom, dynamic_cast<SceneAsset*>(cached.get()) ? "a scene" : "an object template",
                                "a config asset");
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
        if (!root->is_object())
        {
            report.Error("", "expected a config asset {\"type\": \"TypeName\", ...}, got " + DescribeJson(*root) +
                                 FromSuffix(referencedFrom));
            Remember(path, nullptr);
            return nullptr;
        }
        const auto type = root->find("type");
        // No "type" means a scene or template, so the path is not marked failed and the matching
        // loader can still read it. From here on the file can only be a config, and its faults are
        // remembered.
        if (type == root->end())
        {
            ReportWrongKind(path, referencedFrom, Describe(KindOf(*root), *root), "a config asset {\"type\": \"TypeName\", ...}");
            return nullptr;
        }
        if (!type->is_string())
        {
            report.Error("/type", "expected a config type name, got " + DescribeJson(*type) + FromSuffix(referencedFrom));
            Remember(path, nullptr);
            return nullptr;
        }
        const TypeRegistry::Entry* entry = _types.Find(type->get<std::string>());
        // The registry holds component types too; naming one here is refused just like an unknown
        // name.
        if (!entry || entry->IsComponent)
        {
            report.Error("/type", "unknown config type " + DescribeJson(*type) + FromSuffix(referencedFrom));
            Remember(path, nullptr);
            return nullptr;
        }
        std::shared_ptr<ConfigAsset> config = entry->MakeConfig();
        // Cached before its fields are read, so that configs referring to each other resolve.
        Remember(path, config);
        // While A's fields are read, a config B that refers back to A gets the cached A with its
        // later fields still at their defaults. Code running during the read must not rely on a
        // finished config. The outcome of the read is not checked, so A is returned even after
        // field errors.
        JsonReader(*this, report, nullptr)
            .ReadObject(*root, "", [&](FieldVisitor& v) { entry->VisitConfig(*config, v); }, {"type"}, entry->Name);
        return config;
    }

    void AssetDatabase::ReportWrongConfigType(const std::string& path, const ConfigAsset& config, const std::type_info& wanted) const
    {
        // typeid on the reference gives the actual derived type, since Asset has a virtual
        // destructor.
        Log::Error(path + ": is a config of type " + _types.NameOf(typeid(config)) + ", expected " + _types.NameOf(wanted));
    }

    void AssetDatabase::ReleaseUnused()
    {
        // A count of 1 means only the cache holds the asset. This is a single pass, so an asset
        // held by another cached one may stay until the next call, depending on which is visited
        // first.
        std::erase_if(_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
        // Forgetting failures lets a corrected file load, at the price of logging a still broken
        // one again.
        _failed.clear();
    }

    Ptr<GameObject> AssetDatabase::Build(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, Transform* parent, const Pose* pose)
    {
        // A failed load hands over null, so the result is an empty handle with no further message.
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
        // The pose replaces the template's own position and rotation but not its scale. It is set
        // before Finish, so whatever Finish runs finds the object in place.
        if (pose)
        {
            root->GetTransform().SetPosition(pose->Position);
            root->GetTransform().SetRotation(pose->Rotation);
        }
        // The handle is taken before Finish, so the raw root pointer is not touched afterwards.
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
        // The scene comes from the parent, so the new object and its parent belong to the same
        // one.
        return Build(tpl, parent.Owner().OwnerScene(), &parent, nullptr);
    }

    Ptr<GameObject> AssetDatabase::Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, const glm::vec3& position,
                                               const glm::quat& rotation)
    {
        // A local is enough, as Build reads the pose only during the call.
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
        // A destroyed original or parent gives an empty handle, without a message.
        if (!original.IsAlive() || (parent && !parent->Owner().IsAlive()))
            return {};
        // Copying goes through JSON: the writer turns the live tree into a node and the builder
        // makes objects from it. The builder points into the writer's Tables, so the writer is
        // declared first and outlives it.
        TreeWriter writer(_types);
        const json node = writer.Write(original);
        TreeBuilder builder(*this, &writer.Tables);
        Scene& scene = parent ? parent->Owner().OwnerScene() : original.OwnerScene();
        GameObject* root = builder.BuildClone(node, original.Name(), scene, parent);
        // A copy without a parent becomes a root and loses what the original inherited, so the
        // overall transform is written into it. An original with local scale 1 under a parent of
        // scale 2 gives a copy with LocalScale 2. Under a given parent, the written local values
        // stand.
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
        // Finish runs even when BuildScene returns false, so whatever was built is finished too;
        // the result still tells the caller of the failure.
        builder.Finish();
        return ok;
    }
}
