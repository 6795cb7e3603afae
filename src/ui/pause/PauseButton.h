// The gameplay screen's pause button: a press asks for the pause and keeps the gesture from
// the joystick.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"

namespace Modules::Pause::SceneComponents
{
    class PauseButton final : public UICoreECS::AUIEntity, public Engine::PointerHandler
    {
    public:
        void Init(Ecs::World& world, Ecs::Entity) override { _world = world; }
        // A PauseRequestSignal on a fresh entity; nothing before Init.
        void OnPointerDown(const Engine::PointerEventData& data) override;

        [[nodiscard]] const char* TypeName() const override { return "PauseButton"; }

    private:
        UICoreECS::WorldRef _world;
    };
}
