// A loading view with show and hide animator states and an optional progress slider.
// The hide animation ends the view by raising the animation event "Disable", which
// deactivates the view's object; without an animator, Hide deactivates it at once.
//
// Authored fields: "_animator", "_progress" (a Slider), "_hasProgressView", "_showCode"
// (default "Show"), "_hideCode" (default "Hide"), "_shown" (default true: the view starts
// out shown, so the first Show only re-enables it).
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Slider.h"
#include "levels/spawner/LevelLoadingView.h"

namespace Modules::LevelSpawner
{
    class AnimatedLevelLoadingView final : public LevelLoadingView
    {
    public:
        static constexpr const char* DisableEvent = "Disable";

        Engine::Ptr<Engine::Animator> _animator;
        Engine::Ptr<Engine::Slider> _progress;
        bool _hasProgressView = false;
        std::string _showCode = "Show";
        std::string _hideCode = "Hide";
        bool _shown = true;

        // Enables the view; plays the show state when it was hidden.
        void Show() override;
        // Plays the hide state; the object stays active until the animation disables it, but
        // lets the pointer through from now on.
        void Hide() override;
        void RecordProgress(float progress) override;
        // Activates the view's object (taking the pointer again) and resets the slider.
        void Enable();
        // Deactivates the view's object.
        void Disable();

        void Created() override;
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_animator", _animator);
            v.Field("_progress", _progress);
            v.Field("_hasProgressView", _hasProgressView);
            v.Field("_showCode", _showCode);
            v.Field("_hideCode", _hideCode);
            v.Field("_shown", _shown);
        }
        [[nodiscard]] const char* TypeName() const override { return "AnimatedLevelLoadingView"; }

    private:
        // The view's canvas raycaster, where it has one, on or off.
        void SetTakesPointer(bool takes);
    };
}
