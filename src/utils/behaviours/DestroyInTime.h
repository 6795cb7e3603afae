// Destroys its object (with its children) `LifeTime` seconds of game time after it is created.
// Authored field: "LifeTime".
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Modules::Utils::SceneComponents
{
    class DestroyInTime final : public Engine::Component
    {
    public:
        float LifeTime = 1.0f;

        // @warning On an object inactive when created the countdown does not start (logged).
        void Created() override;

        void Fields(Engine::FieldVisitor& v) { v.Field("LifeTime", LifeTime); }
        [[nodiscard]] const char* TypeName() const override { return "DestroyInTime"; }

    private:
        Engine::Routine DestroyLater();
    };
}
