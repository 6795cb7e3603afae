// The self-destruction countdown.
#include "utils/behaviours/DestroyInTime.h"

#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"

namespace Modules::Utils::SceneComponents
{
    // Starts a routine on this component at creation; it waits out the lifetime once and then
    // destroys the owning object, not just the component.
    void DestroyInTime::Created() { Engine::Routines::Current().Start(*this, DestroyLater()); }

    Engine::Routine DestroyInTime::DestroyLater()
    {
        co_await Engine::WaitForSeconds(LifeTime);
        Engine::Destroy(Owner().Self());
    }
}
