// Start-up: the delayed load of the game scene, and the frame-rate request.
#include "root/startup/AppStartup.h"

#include "engine/core/Clock.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Modules::App
{
    // Schedules one scene load on start and, separately, sets the engine clock's frame pacing.
    // Start clears the guard flag before InitCallback tests it, so each Start schedules a load.
    void AppStartup::Start()
    {
        _loadStarted = false;
        InitCallback();
    }

    void AppStartup::InitCallback()
    {
        if (_loadStarted)
            return;
        Engine::Routines::Current().Invoke(*this, "LoadGame", [this] { LoadGame(); }, LoadDelay);
        _loadStarted = true;
    }

    void AppStartup::LoadGame() { Engine::SceneManager::Current().LoadScene(1); }

    void FPSLocker::Created()
    {
        Engine::Clock& clock = Engine::Clock::Current();
        clock.SetVSyncCount(0);
        clock.SetTargetFrameRate(_targetFPS);
        // Comes last: the settings live in the clock, and no member is read once the component is
        // given up.
        Owner().DestroyComponent(*this);
    }
}
