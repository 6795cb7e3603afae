// The current application state.
#include "engine/core/Application.h"

namespace Engine
{
    namespace
    {
        std::shared_ptr<Application>& Slot()
        {
            // The slot is allocated and never deleted, so Current() still works from static
            // destructors.
            static std::shared_ptr<Application>& slot = *new std::shared_ptr<Application>(std::make_shared<Application>());
            return slot;
        }
    }

    Application& Application::Current() { return *Slot(); }

    void Application::SetCurrent(std::shared_ptr<Application> application)
    {
        // The slot must never hold null, because Current() dereferences it unchecked.
        Slot() = application ? std::move(application) : std::make_shared<Application>();
    }
}
