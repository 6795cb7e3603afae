// The player's current kill streak: how many kills and when the last one was.
#pragma once

namespace Modules::Vardok::UI::Components
{
    struct Streak
    {
        int Value = 0;
        float Time = 0.0f;  // TimeService.Time of the last kill
    };
}
