// Every authored type of level spawning: catalogues, the provider, the loading view and
// the level-number loader, the level reward.
#include "levels/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "levels/additive/AdditiveSceneModeSpawnConfig.h"
#include "levels/catalogue/LevelsCollection.h"
#include "levels/progress/ProgressionInfoSaveDataLoader.h"
#include "levels/reward/LevelRewardTemplate.h"
#include "levels/spawner/AnimatedLevelLoadingView.h"
#include "levels/spawner/LevelSpawnerProvider.h"

namespace Modules
{
    // Ties the authored names of the level module to their classes. The levels collection and the
    // additive spawn config are registered as configs, the rest as components. That includes
    // LevelSpawnerProvider, unlike the input module's providers, which are configs. Each string
    // matches the class name without its namespace, so moving a class between namespaces leaves
    // the authored name unchanged.
    void RegisterLevelTypes(Engine::TypeRegistry& types)
    {
        types.RegisterConfig<LevelSpawner::LevelsCollection>("LevelsCollection");
        types.RegisterConfig<LevelSpawner::AdditiveSceneMode::AdditiveSceneModeSpawnConfig>("AdditiveSceneModeSpawnConfig");
        types.RegisterComponent<LevelSpawner::LevelSpawnerProvider>("LevelSpawnerProvider");
        types.RegisterComponent<LevelSpawner::AnimatedLevelLoadingView>("AnimatedLevelLoadingView");
        types.RegisterComponent<PlayerLevel::ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
        types.RegisterComponent<LevelSpawner::LevelRewardTemplate>("LevelRewardTemplate");
    }
}
