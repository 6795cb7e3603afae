// The sleep routine: lock, wait, unlock, pass on.
#include "ui/switchers/SleepSwithcer.h"

namespace UICoreECS
{
    Engine::Routine SleepSwithcer::Step(bool show)
    {
        LockChain();
        if (_unscaledTime)
            co_await Engine::WaitForSecondsRealtime(_sleepTime);
        else
            co_await Engine::WaitForSeconds(_sleepTime);
        UnlockChain();
        PassOn(show);
    }
}
