// What the level-number loader does with itself once it has loaded the number.
#pragma once

namespace Modules::PlayerLevel
{
    enum class AfterLoadAction : int
    {
        RemoveComponent = 0,    // only the loader component goes
        RemoveSceneObject = 1,  // its whole scene object goes
        DoNothing = 2
    };
}
