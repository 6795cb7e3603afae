// Stands in for the level spawner in sandbox scenes: binds every view element of its scene
// to a level entity, announces the level for one pipeline run and enters play directly.
#pragma once

#include "ecs/Entity.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace Modules::Vardok::Sandbox
{
    class SandboxLevel final : public Engine::Component
    {
    public:
        // Enter GamePlayState right after binding (otherwise the game waits in NextLevelState).
        bool _enterPlay = true;

        void Update() override;
        const char* TypeName() const override { return "SandboxLevel"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_enterPlay", _enterPlay); }

    private:
        bool _bound = false;
        Ecs::Entity _announcement;
    };
}
