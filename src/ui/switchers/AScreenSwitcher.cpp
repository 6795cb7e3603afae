// Chain walking and the lock, shared by every switcher.
#include "ui/switchers/AScreenSwitcher.h"

#include "ui/screens/ECSUIScreen.h"

namespace UICoreECS
{
    // Links a switcher to its screen, through which it finds its successor and takes or releases
    // the lock. Without a screen, these calls do nothing.
    void AScreenSwitcher::Init(ECSUIScreen& screen) { SetUiScreen(&screen); }

    void AScreenSwitcher::SetUiScreen(ECSUIScreen* screen) { _uiScreen = Engine::PtrOf(screen); }

    void AScreenSwitcher::ShowNext(int current)
    {
        // The position travels with the call: from 0, the switcher at index 1 receives Show(1),
        // and the walk ends when Next gives nullptr.
        if (ECSUIScreen* screen = _uiScreen.Get())
            if (AScreenSwitcher* next = screen->Next(screen->ShowSwitchersChain(), current))
                next->Show(current + 1);
    }

    void AScreenSwitcher::HideNext(int current)
    {
        if (ECSUIScreen* screen = _uiScreen.Get())
            if (AScreenSwitcher* next = screen->Next(screen->HideSwitchersChain(), current))
                next->Hide(current + 1);
    }

    void AScreenSwitcher::LockChain()
    {
        if (ECSUIScreen* screen = _uiScreen.Get())
            screen->LockSwithcer(*this);
    }

    void AScreenSwitcher::UnlockChain()
    {
        if (ECSUIScreen* screen = _uiScreen.Get())
            screen->UnlockSwithcer(false);
    }
}
