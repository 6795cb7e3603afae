// Scene component that loads the saved level number when its object is created, then
// removes itself, its object or nothing, as authored ("_afterLoad").
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "levels/progress/AfterLoadAction.h"

namespace Modules::PlayerLevel
{
    class ProgressionInfoSaveDataLoader final : public Engine::Component
    {
    public:
        AfterLoadAction _afterLoad = AfterLoadAction::RemoveComponent;

        void Created() override;

        void Fields(Engine::FieldVisitor& v) { v.Field("_afterLoad", _afterLoad); }
        [[nodiscard]] const char* TypeName() const override { return "ProgressionInfoSaveDataLoader"; }
    };
}
