// The two time systems read the engine clock of the running frame.
#include "engine/core/Clock.h"
#include "root/time/FixedTimeSystem.h"
#include "root/time/FrameTimeSystem.h"

namespace Modules::Utils
{
    void FrameTimeSystem::Run()
    {
        const Engine::Clock& clock = Engine::Clock::Current();
        _time->Time = clock.Time();
        _time->DeltaTime = clock.DeltaTime();
    }

    void FixedTimeSystem::Run()
    {
        _time->FixedDeltaTime = Engine::Clock::Current().FixedDeltaTime();
    }
}
