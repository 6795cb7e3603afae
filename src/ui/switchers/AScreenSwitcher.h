// One step of a screen's show or hide chain. Each step ends by passing on to the next
// switcher of the chain it was started from (ShowNext / HideNext), at once or when its
// timed step is over; a timed step holds the screen's lock so a newer command can stop it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace UICoreECS
{
    class ECSUIScreen;

    class AScreenSwitcher : public Engine::Component
    {
    public:
        // Stores the screen this switcher works for.
        virtual void Init(ECSUIScreen& screen);
        // Abandons a running timed step; a stopped step never passes on.
        virtual void StopChain() {}
        // `current` is this switcher's position in the chain being walked.
        virtual void Show(int current) { ShowNext(current); }
        virtual void Hide(int current) { HideNext(current); }
        virtual void ShowNext(int current);
        virtual void HideNext(int current);

        void Show() { Show(0); }
        void Hide() { Hide(0); }
        void LockChain();
        void UnlockChain();

        [[nodiscard]] ECSUIScreen* UiScreen() const { return _uiScreen.Get(); }
        void SetUiScreen(ECSUIScreen* screen);

    protected:
        Engine::Ptr<ECSUIScreen> _uiScreen;
    };
}
