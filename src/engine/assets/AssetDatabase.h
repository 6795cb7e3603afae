// The asset loader: reads config assets, object templates and scenes from the assets
// folder (each loaded once and shared), instantiates templates and clones live objects.
// Every loading error is logged once, naming the file and JSON path; a wholly unreadable
// asset gives nullptr (or an empty Ptr), never a crash.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    class Scene;

    class AssetDatabase
    {
    public:
        // The root defaults to the source tree's assets folder (VARDOK_ASSETS_DIR).
        AssetDatabase();
        explicit AssetDatabase(std::string root);
        ~AssetDatabase();
        AssetDatabase(const AssetDatabase&) = delete;
        AssetDatabase& operator=(const AssetDatabase&) = delete;

        // The database engine and game code load through: the one made current, else a
        // process-wide default reading the default root.
        [[nodiscard]] static AssetDatabase& Current();
        // nullptr goes back to the default one.
        // @warning A database resets this when destroyed while current; keep it alive meanwhile.
        static void SetCurrent(AssetDatabase* assets);

        [[nodiscard]] TypeRegistry& Types() { return _types; }
        [[nodiscard]] const TypeRegistry& Types() const { return _types; }

        [[nodiscard]] const std::string& Root() const { return _root; }
        // Drops every cached asset (they were read from the old root).
        void SetRoot(std::string root);
        // An asset path below the root; absolute paths are taken as they are.
        [[nodiscard]] std::string FullPath(const std::string& path) const;

        // `referencedFrom` ("file: /json/path") is added to the messages of a missing file.
        std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& path, const std::string& referencedFrom = "");
        std::shared_ptr<ConfigAsset> LoadConfig(const std::string& path, const std::string& referencedFrom = "");
        // nullptr (logged) when the file holds another config type.
        template <typename T>
        std::shared_ptr<T> LoadConfig(const std::string& path)
        {
            std::shared_ptr<ConfigAsset> config = LoadConfig(path);
            auto typed = std::dynamic_pointer_cast<T>(config);
            if (config && !typed)
                ReportWrongConfigType(path, *config, typeid(T));
            return typed;
        }
        std::shared_ptr<SceneAsset> LoadScene(const std::string& path);
        // A JSON file below the root; nullptr after logging when it is missing or broken.
        std::unique_ptr<nlohmann::json> ReadJson(const std::string& path, const std::string& referencedFrom = "");

        // Forgets cached assets nobody else holds (and failed loads, so they are tried again).
        void ReleaseUnused();

        // A new copy of the template: a root of `scene` or the last child of `parent`, with the
        // authored pose of the template's root (relative to the parent), or with a world pose.
        // Created hooks run once the whole tree exists and every field is read.
        // An empty template gives an empty Ptr.
        Ptr<GameObject> Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene);
        Ptr<GameObject> Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Transform& parent);
        Ptr<GameObject> Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, const glm::vec3& position,
                                    const glm::quat& rotation);
        Ptr<GameObject> Instantiate(const std::shared_ptr<ObjectTemplate>& tpl, Transform& parent, const glm::vec3& position,
                                    const glm::quat& rotation);

        // A copy of a live object tree with the current field values of its registered
        // components; references inside the tree point into the copy, others stay as they are.
        // Without a parent the copy is a root of the original's scene at the original's world
        // pose; under a parent it keeps the original's local pose.
        // @warning Components of unregistered types are not copied (logged).
        Ptr<GameObject> Clone(GameObject& original, Transform* parent = nullptr);

        // Builds the scene asset's objects into `scene`; false when its object list is unreadable.
        bool Populate(const SceneAsset& asset, Scene& scene);

    private:
        struct Pose
        {
            glm::vec3 Position;
            glm::quat Rotation;
        };
        Ptr<GameObject> Build(const std::shared_ptr<ObjectTemplate>& tpl, Scene& scene, Transform* parent, const Pose* pose);
        void ReportWrongConfigType(const std::string& path, const ConfigAsset& config, const std::type_info& wanted) const;
        // The cached asset, or whether the path failed before.
        [[nodiscard]] std::shared_ptr<Asset> Cached(const std::string& path, bool& failedBefore) const;
        void Remember(const std::string& path, std::shared_ptr<Asset> asset);

        std::string _root;
        TypeRegistry _types;
        std::unordered_map<std::string, std::shared_ptr<Asset>> _cache;
        std::unordered_set<std::string> _failed;
    };
}
