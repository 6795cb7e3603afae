// Which scene is active while an additive level scene is played.
#pragma once

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    enum class SceneSwitchMode : int
    {
        KeepMainSceneAsActive = 0,
        SetLevelSceneAsActive = 1  // the main scene while levels change, the level scene in play
    };
}
