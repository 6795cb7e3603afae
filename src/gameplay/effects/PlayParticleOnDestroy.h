// Gives a prop's entity the effect to play when it is destroyed.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/particles/ParticleSystem.h"
#include "view/hub/ViewComponent.h"

namespace Modules::Vardok::Houses::SceneComponents
{
    class PlayParticleOnDestroy final : public ViewHub::ViewComponent
    {
    public:
        Engine::Ptr<Engine::ParticleSystem> _particle;

        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;

        void Fields(Engine::FieldVisitor& v) { v.Field("_particle", _particle); }
        [[nodiscard]] const char* TypeName() const override { return "PlayParticleOnDestroy"; }
    };
}
