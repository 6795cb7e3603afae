// Show and hide through animator states; progress on a slider.
#include "levels/spawner/AnimatedLevelLoadingView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Modules::LevelSpawner
{
    // Shows and hides a loading screen by playing animator states on the view's object. Show
    // activates the object and then plays the show state; Hide plays the hide state, whose
    // animation event, subscribed here, calls Disable. The _shown flag keeps repeated Show calls
    // from restarting the animation.
    void AnimatedLevelLoadingView::Created()
    {
        if (Engine::Animator* animator = _animator.Get())
            animator->AddEventListener(DisableEvent, [this] { Disable(); }, this);
    }

    void AnimatedLevelLoadingView::Show()
    {
        // Runs even when the view already counts as shown, so each Show also sets the slider back
        // to 0 and undoes the pointer release of an earlier Hide.
        Enable();
        if (_shown)
            return;
        if (Engine::Animator* animator = _animator.Get())
            animator->Play(_showCode, 0, 0.0f);
        _shown = true;
    }

    void AnimatedLevelLoadingView::Hide()
    {
        // Cleared at once, so a Show that comes during the hide animation plays the show state
        // again.
        _shown = false;
        // What the level shows next (its start screen) takes the pointer at once, while the
        // hide animation still plays over it.
        SetTakesPointer(false);
        if (Engine::Animator* animator = _animator.Get())
            animator->Play(_hideCode, 0, 0.0f);
        else
            Disable();
    }

    void AnimatedLevelLoadingView::RecordProgress(float progress)
    {
        if (!_hasProgressView)
            return;
        if (Engine::Slider* slider = _progress.Get())
            slider->SetValue(progress);
    }

    void AnimatedLevelLoadingView::Enable()
    {
        Owner().SetActive(true);
        SetTakesPointer(true);
        if (!_hasProgressView)
            return;
        if (Engine::Slider* slider = _progress.Get())
            slider->SetValue(0.0f);
    }

    void AnimatedLevelLoadingView::Disable() { Owner().SetActive(false); }

    void AnimatedLevelLoadingView::SetTakesPointer(bool takes)
    {
        if (auto* raycaster = Owner().GetComponent<Engine::GraphicRaycaster>())
            raycaster->SetEnabled(takes);
    }
}
