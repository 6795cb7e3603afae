// Shared by the switchers whose step takes time: the step runs as a timed routine on the
// switcher's own object, remembers its chain position and can be abandoned.
#pragma once

#include "engine/routine/Routines.h"
#include "ui/switchers/AScreenSwitcher.h"

namespace UICoreECS
{
    class TimedScreenSwitcher : public AScreenSwitcher
    {
    public:
        void Show(int current) override { Begin(current, true); }
        void Hide(int current) override { Begin(current, false); }
        void StopChain() override { Engine::Routines::Current().Stop(_enumerator); }

        [[nodiscard]] bool Running() const { return Engine::Routines::Current().IsRunning(_enumerator); }

    protected:
        // The timed step; it ends with PassOn(show) unless it is stopped.
        virtual Engine::Routine Step(bool show) = 0;
        // The step's end state without waiting: what an inactive object gets, since routines
        // cannot run there. Then the chain goes on.
        virtual void Complete(bool show) { PassOn(show); }
        void PassOn(bool show)
        {
            if (show)
                ShowNext(_current);
            else
                HideNext(_current);
        }

        int _current = 0;
        Engine::RoutineHandle _enumerator;

    private:
        void Begin(int current, bool show);
    };
}
