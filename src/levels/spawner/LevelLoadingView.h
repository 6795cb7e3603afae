// What the level spawners show while a level loads. Optional: spawners skip every call
// when they were given none.
#pragma once

#include "engine/scene/Component.h"

namespace Modules::LevelSpawner
{
    class LevelLoadingView : public Engine::Component
    {
    public:
        virtual void Show() = 0;
        virtual void Hide() = 0;
        // progress 0 .. 1.
        virtual void RecordProgress(float progress) = 0;
    };
}
