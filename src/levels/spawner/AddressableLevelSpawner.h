// Loads the level of a SpawnLevelSignal as an addressable object template, puts a copy in
// the scene once it is loaded and at least 0.3 s have passed, binds its view elements to
// level entities and announces it with LevelSpawnedSignal. The level it replaces is marked
// with CleanEntityTag when the request is taken, and what that level made while the new one
// loaded when the new one is put in place (SpawnedLevelCleanupSystem removes them).
#pragma once

#include <string>

#include "ecs/Ecs.h"
#include "engine/scene/Ptr.h"
#include "levels/spawner/LevelEntityTag.h"
#include "levels/catalogue/LevelsCollection.h"
#include "levels/spawner/AddressableLevelAsset.h"
#include "levels/spawner/LevelLoadingView.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "levels/spawner/SpawnerTags.h"
#include "root/time/TimeService.h"

namespace Modules::LevelSpawner
{
    class AddressableLevelSpawner final : public Ecs::IRunSystem
    {
    public:
        // A level is never shown before this many seconds have passed since its request.
        static constexpr float MinLoadingTime = 0.3f;
        static constexpr const char* FailedMessagePrefix =
            "<color=darkblue>LevelSpawner:</color> Addresables load operation failed <color=red>FailedAdress: ";
        static constexpr const char* FailedArticle = "docs/architecture.md#level-spawning";

        // Both may be absent: without a catalogue every request loads "" (and fails, logged);
        // without a view the view calls are skipped.
        AddressableLevelSpawner(std::shared_ptr<LevelsCollection> levelsCollection, Engine::Ptr<LevelLoadingView> view);

        void Inject(Ecs::Injector& in) override { in(_world, _signal, _currentAsset, _prevAsset, _levelEntity, _time); }
        void Run() override;

        // The error logged on every frame for a failed load of `address`.
        [[nodiscard]] static std::string FailedMessage(const std::string& address);

    private:
        void Spawn(AddressableLevelAsset& asset, Ecs::Entity assetEntity);
        void StartLoad(int levelId);
        [[nodiscard]] LevelLoadingView* View() const { return _loadingViewPresents ? _loadingView.Get() : nullptr; }

        Ecs::World* _world = nullptr;
        Ecs::Filter<Ecs::Inc<SpawnLevelSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<AddressableLevelAsset>, Ecs::Exc<AssetSpawnedTag>>* _currentAsset = nullptr;
        Ecs::Filter<Ecs::Inc<AddressableLevelAsset, AssetSpawnedTag>>* _prevAsset = nullptr;
        Ecs::Filter<Ecs::Inc<LevelEntityTag>>* _levelEntity = nullptr;
        Utils::TimeService* _time = nullptr;
        Engine::Ptr<LevelLoadingView> _loadingView;
        std::shared_ptr<LevelsCollection> _levelsCollection;
        bool _loadingViewPresents;
    };
}
