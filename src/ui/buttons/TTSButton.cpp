// Play starts on the press itself.
#include "ui/buttons/TTSButton.h"

#include "flow/states/StateFactory.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Remembers the world by id at Init and creates the play state there on a press; a destroyed
    // world makes the press a no-op.
    void TTSButton::Init(Ecs::World& world, Ecs::Entity) { _world = world; }

    void TTSButton::OnPointerDown(const Engine::PointerEventData&)
    {
        if (Ecs::World* world = _world.Get())
            EventGroup::StateFactory::CreateState<EventGroup::GamePlayState>(*world);
    }
}
