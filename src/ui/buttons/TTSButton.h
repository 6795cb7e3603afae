// The tap-to-start area: a pointer press on it starts play (no release is awaited).
#pragma once

#include "engine/ui/PointerHandler.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class TTSButton final : public UICoreECS::AUIEntity, public Engine::PointerHandler
    {
    public:
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Enters GamePlayState in the world given to Init; nothing before Init.
        void OnPointerDown(const Engine::PointerEventData& data) override;

        [[nodiscard]] const char* TypeName() const override { return "TTSButton"; }

    private:
        UICoreECS::WorldRef _world;
    };
}
