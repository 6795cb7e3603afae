// Starting a timed step, or completing it at once where no routine can run.
#include "ui/switchers/TimedScreenSwitcher.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace UICoreECS
{
    void TimedScreenSwitcher::Begin(int current, bool show)
    {
        _current = current;
        if (!Owner().ActiveInHierarchy())
        {
            Engine::Log::Warning(std::string("<color=teal>UICore:</color> ") + TypeName() + " on inactive object " +
                                 Owner().Name() + " cannot wait; its step completes at once");
            _enumerator = {};
            Complete(show);
            return;
        }
        _enumerator = Engine::Routines::Current().Start(*this, Step(show));
    }
}
