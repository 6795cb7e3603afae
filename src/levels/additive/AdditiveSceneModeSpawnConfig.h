// The additive level scenes: scene names in play order, shuffled past the end of the list
// with a persisted shuffle (its own save key), and which scene is active meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "levels/additive/SceneSwitchMode.h"
#include "levels/catalogue/RandomIDShuffle.h"

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    class AdditiveSceneModeSpawnConfig final : public Engine::ConfigAsset
    {
    public:
        static constexpr const char* SaveKey = "levels_collection_s";
        static constexpr char Separator = ';';

        SceneSwitchMode SwitchMode = SceneSwitchMode::KeepMainSceneAsActive;
        int _shuffleStartId = 0;
        std::vector<std::string> SceneNames;

        // Resets an out-of-range shuffle start and (re)creates the shuffle, restoring its
        // saved state. An empty list is logged (file and field); every request then gives "".
        void Init();
        // The scene for a level number: its entry inside the list, shuffled cycles past it.
        // @warning Call Init first; a configuration not yet initialised initialises itself.
        std::string GetWithShuffle(int id);
        // The same as GetWithShuffle (a scene name).
        std::string GetCurrentSceneIndex(int currentLevel) { return GetWithShuffle(currentLevel); }

        // Every name followed by ';' ("A;B;C;"); "" for an empty list.
        [[nodiscard]] std::string ToConfigString() const;
        // The non-empty, trimmed pieces between ';' replace the list; text without any leaves
        // it unchanged. The shuffle is not rebuilt.
        void ApplyConfigFromString(const std::string& from);

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("SwitchMode", SwitchMode);
            v.Field("_shuffleStartId", _shuffleStartId);
            v.Field("SceneNames", SceneNames);
        }

    private:
        [[nodiscard]] int Count() const { return static_cast<int>(SceneNames.size()); }

        std::unique_ptr<Data::RandomIDShuffle> randomIDShuffle;
    };
}
