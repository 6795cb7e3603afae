// Makes a prop destructible with its authored level (and bus flag) when it is bound.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "view/hub/ViewComponent.h"

namespace Modules::Vardok::Progression::SceneComponents
{
    class PointsHolder final : public ViewHub::ViewComponent
    {
    public:
        int _level = 0;
        bool _isBus = false;

        // DestructibleTag, and the whole Progression {0 points, _level, 0, scale 1, no visual, _isBus}.
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_level", _level);
            v.Field("_isBus", _isBus);
        }
        [[nodiscard]] const char* TypeName() const override { return "PointsHolder"; }
    };
}
