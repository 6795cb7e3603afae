// The animation routine: play from the start, wait the authored time, hold the last pose.
#include "ui/switchers/AnimatorScreenSwitch.h"

namespace UICoreECS
{
    // Plays a show or hide state as a timed chain step. Step takes the lock, plays from the start,
    // waits, jumps to the end pose and passes on; Complete reaches the same end without waiting.
    void AnimatorScreenSwitch::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_anim", _anim);
        v.Field("_showAnimKeyword", _showAnimKeyword);
        v.Field("_hideAnimKeyword", _hideAnimKeyword);
        v.Field("_animTime", _animTime);
        v.Field("_hideTime", _hideTime);
        v.Field("_hideAnim", _hideAnim);
    }

    void AnimatorScreenSwitch::Hide(int current)
    {
        if (_hideAnim)
        {
            TimedScreenSwitcher::Hide(current);
            return;
        }
        _current = current;
        HideNext(current);
    }

    void AnimatorScreenSwitch::StopChain()
    {
        TimedScreenSwitcher::StopChain();
        if (Engine::Animator* anim = _anim.Get())
            anim->SetEnabled(false);
    }

    Engine::Routine AnimatorScreenSwitch::Step(bool show)
    {
        LockChain();
        bool unscaled = false;
        if (Engine::Animator* anim = _anim.Get())
        {
            anim->SetEnabled(true);
            anim->Play(Keyword(show), 0, 0.0f);
            // The wait follows the animator's clock: under a time scale of 0, a scaled wait would
            // not progress although an unscaled animation does.
            unscaled = anim->UpdateMode == Engine::AnimatorUpdateMode::UnscaledTime;
        }
        const float wait = show ? _animTime : _hideTime;
        if (unscaled)
            co_await Engine::WaitForSecondsRealtime(wait);
        else
            co_await Engine::WaitForSeconds(wait);
        // Fetched again after the wait, since the animator may have been destroyed meanwhile.
        if (Engine::Animator* anim = _anim.Get())
            anim->Play(Keyword(show), 0, 1.0f);
        co_await Engine::NextFrame();
        if (Engine::Animator* anim = _anim.Get())
            anim->SetEnabled(false);
        // Must come before PassOn: the next timed switcher would otherwise stop this one on
        // locking, and unlocking afterwards would clear that switcher's lock.
        UnlockChain();
        PassOn(show);
    }

    void AnimatorScreenSwitch::Complete(bool show)
    {
        if (Engine::Animator* anim = _anim.Get())
        {
            anim->Play(Keyword(show), 0, 1.0f);
            anim->SetEnabled(false);
        }
        PassOn(show);
    }
}
