// The application watch, then the requests in order: pause, then resume.
#include "ui/pause/PauseSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "ui/core/ScreenComponents.h"

namespace Modules::Pause::Systems
{
    using namespace Components;

    // Serves pause and resume requests and keeps the time scale to restore. Each Run first turns
    // window and back-key changes into request entities, then serves pauses, then resumes,
    // destroying each request afterwards. The GamePaused entity marks the state, and the saved
    // scale is held only between Pause and Resume, so the destructor can tell whether time is
    // still stopped.
    PauseSystem::~PauseSystem()
    {
        if (_handlesBack)
            Engine::Application::Current().RemoveBackHandler();
        // Torn down while paused (the scene went): time must not stay stopped.
        if (_resumeScale)
            Engine::Clock::Current().SetTimeScale(*_resumeScale);
    }

    void PauseSystem::Init()
    {
        Engine::Application::Current().AddBackHandler();
        _handlesBack = true;
    }

    void PauseSystem::Run()
    {
        WatchApplication();
        for (int i : *_pause)
        {
            Pause(_pause->Get1(i).Reason);
            _pause->GetEntity(i).Destroy();
        }
        for (int i : *_resume)
        {
            Resume();
            _resume->GetEntity(i).Destroy();
        }
    }

    void PauseSystem::WatchApplication()
    {
        Engine::Application& application = Engine::Application::Current();
        const bool away = !application.Focused() || application.Minimised();
        // Only the change from present to away asks for a pause, so staying away does not pause
        // again after a resume. A window that is both unfocused and minimised reports Minimised.
        if (away && !_away)
            _world->NewEntity().Get<PauseRequestSignal>().Reason =
                application.Minimised() ? PauseReason::Minimised : PauseReason::Focus;
        _away = away;
        // Each press toggles, so an even number of presses in one frame changes nothing.
        if (application.TakeBackPresses() % 2 == 0)
            return;
        if (_paused->IsEmpty())
            _world->NewEntity().Get<PauseRequestSignal>().Reason = PauseReason::Back;
        else
            _world->NewEntity().Get<ResumeRequestSignal>();
    }

    void PauseSystem::Pause(PauseReason reason)
    {
        // A repeated request must not get past here: with a scale of 0.5, a second pass would save
        // the 0 set by the first, and resuming would leave time stopped.
        if (!_paused->IsEmpty())
            return;
        Engine::Clock& clock = Engine::Clock::Current();
        _resumeScale = clock.TimeScale();
        _world->NewEntity().Get<GamePaused>();
        clock.SetTimeScale(0.0f);
        UICoreECS::ShowScreenTag& show = _world->NewEntity().Get<UICoreECS::ShowScreenTag>();
        show.Layer = _screenLayer;
        show.ID = _screenID;
        Engine::Trace::Event("paused", {{"reason", PauseReasonName(reason)}});
    }

    void PauseSystem::Resume()
    {
        if (_paused->IsEmpty())
            return;
        _paused->GetEntity(0).Destroy();
        Engine::Clock::Current().SetTimeScale(_resumeScale.value_or(1.0f));
        // Cleared so that the destructor does not set the scale again after a normal resume.
        _resumeScale.reset();
        UICoreECS::ShowScreenTag& hide = _world->NewEntity().Get<UICoreECS::ShowScreenTag>();
        hide.Layer = _screenLayer;
        hide.ID = UICoreECS::ShowScreenTag::HideAll;
        Engine::Trace::Event("resumed");
    }
}
