// Stands in for the level spawner in sandbox scenes: binds every view element of its scene
// to a level entity and announces the level for one pipeline run; a later level request
// (after a round ends) reloads the scene. Optionally enters play at once.
#pragma once

#include "ecs/Entity.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace Modules::Vardok::Sandbox
{
    class SandboxLevel final : public Engine::Component
    {
    public:
        // Enter GamePlayState right after binding (otherwise the start screen waits for a tap).
        bool _enterPlay = true;

        void Update() override;
        const char* TypeName() const override { return "SandboxLevel"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_enterPlay", _enterPlay); }

    private:
        void Bind(Ecs::World& world);

        bool _bound = false;
        bool _reloading = false;
        Ecs::Entity _announcement;
    };
}
