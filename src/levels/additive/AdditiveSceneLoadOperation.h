// One additive level change in progress: clear the old level, unload its scene, load the next.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/SceneOperation.h"

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    struct AdditiveSceneLoadOperation
    {
        std::string TargetSceneName;
        float StartTime = 0.0f;  // TimeService.Time when the request was taken
        // The previous level scene is gone and the target's load has been started.
        bool IsPrevSceneUnloaded = false;
        // The scene operation in progress: first the unload, then the load.
        std::shared_ptr<Engine::SceneOperation> CurrentOp;
        bool EntitiesCleared = false;  // the previous level's entities are destroyed
        int LevelID = 0;               // the level number asked for (reported when it spawns)
    };
}
