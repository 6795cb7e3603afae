// Show on entering play, finish on the first landed strike, keep the views in step.
#include "gameplay/onboarding/OnboardingSystem.h"

#include "engine/core/PreferenceStore.h"
#include "engine/core/Trace.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok::Onboarding::Systems
{
    // Decides on each state entry whether the hint is due, ends it at the first landed strike and
    // passes the result to the views. _showing carries the decision between frames; the stored
    // flag, read through Done, carries it between sessions.
    bool OnboardingSystem::Done() { return Engine::PreferenceStore::Current().GetInt(DoneKey, 0) == 1; }

    void OnboardingSystem::Run()
    {
        for (int i : *_enter)
        {
            const bool play = _enter->GetEntity(i).Has<EventGroup::GamePlayState>();
            const bool show = play && PlayerLevel::ProgressionInfo::CurrentLevel == 0 && !Done();
            // Entering play again with the hint still up sends no second event.
            if (show && !_showing)
                Engine::Trace::Event("onboarding", {{"step", "shown"}});
            _showing = show;
        }
        if (_showing && !_landed->IsEmpty())
        {
            _showing = false;
            Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
            store.SetInt(DoneKey, 1);
            store.Save();
            Engine::Trace::Event("onboarding", {{"step", "done"}});
        }
        // Runs after both decisions, so a landed strike hides the hint in the same frame.
        for (int i : *_hint)
            if (SceneComponents::OnboardingHintUI* view = _hint->Get1(i).View.Get())
                view->SetVisible(_showing);
    }
}
