// Points, level and scale of anything that can be destroyed: units, props and crowd units.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Modules::Vardok::Progression::Components
{
    struct Progression
    {
        float Points = 0.0f;  // only ever grows
        // Units spawn with -100 so that their first recalculation always counts as a change.
        int Level = 0;
        // From this level's threshold (0) towards the next one's (1); not clamped.
        float Progress = 0.0f;
        float Scale = 1.0f;                        // uniform scale of the current level
        Engine::Ptr<Engine::GameObject> Visual;    // scaled on level change (units only)
        bool IsBus = false;                        // crushed by any unit above level 1
    };
}
