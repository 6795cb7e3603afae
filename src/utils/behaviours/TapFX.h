// Spawns an effect where a tap on this object's pointer area hits the 3D scene: a ray from
// the main camera through the pointer position; on a collider hit, a copy of `Effect` at the
// hit point, unrotated, as a root of the active scene. Authored field: "Effect".
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/PointerHandler.h"

namespace Modules::Utils
{
    class TapFX final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        std::shared_ptr<Engine::ObjectTemplate> Effect;

        // @warning Without a main camera or an effect the tap does nothing.
        void OnPointerDown(const Engine::PointerEventData& data) override;

        void Fields(Engine::FieldVisitor& v) { v.Field("Effect", Effect); }
        [[nodiscard]] const char* TypeName() const override { return "TapFX"; }
    };
}
