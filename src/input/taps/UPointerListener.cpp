// Press signal on the bound entity.
#include "input/taps/UPointerListener.h"

#include "input/taps/TapSignals.h"

namespace Modules::UserInput
{
    // Keeps the entity given at binding and marks it with PointerDown at a press; presses are
    // ignored while that entity is not alive.
    void UPointerListener::EntityInit(Ecs::Entity ecsEntity, Ecs::World&, bool) { _entity = ecsEntity; }

    void UPointerListener::OnPointerDown(const Engine::PointerEventData&)
    {
        if (_entity.IsAlive())
            _entity.Get<PointerDown>();
    }
}
