// Reports pointer presses on its scene object to the object's entity as PointerDown.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "view/hub/ViewComponent.h"

namespace Modules::UserInput
{
    class UPointerListener final : public ViewHub::ViewComponent, public Engine::PointerHandler
    {
    public:
        void EntityInit(Ecs::Entity ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
        // PointerDown on the bound entity (one per entity, however many presses).
        void OnPointerDown(const Engine::PointerEventData& data) override;

        [[nodiscard]] Ecs::Entity BoundEntity() const { return _entity; }
        [[nodiscard]] const char* TypeName() const override { return "UPointerListener"; }

    private:
        Ecs::Entity _entity;
    };
}
