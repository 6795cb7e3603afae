// The start of a round's completion grace: the game time at which no enemy and no pending wave
// was first found. Alone on an entity of its own; kept, unchanged, until completion fires.
#pragma once

namespace Modules::Vardok::Components
{
    struct EndSleeper
    {
        float Time = 0.0f;
    };
}
