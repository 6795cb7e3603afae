// The view element of a level root that authors the level's completion reward.
// Authored field: "_reward" (currency, not negative).
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "view/hub/ViewElement.h"

namespace Modules::LevelSpawner
{
    class LevelRewardTemplate final : public ViewHub::ViewElement
    {
    public:
        int _reward = 0;

        // Only LevelReward {_reward}: the level root is not bound (no EntityRef, no
        // ObjectView). A negative reward is logged and taken as 0.
        void OnSpawn(Ecs::Entity entity, Ecs::World& world) override;

        void Fields(Engine::FieldVisitor& v)
        {
            ViewElement::Fields(v);
            v.Field("_reward", _reward);
        }
        [[nodiscard]] const char* TypeName() const override { return "LevelRewardTemplate"; }
    };
}
