// The view element of a level root that brings later enemy waves: its entity becomes the
// level's wave spawner. Authored field: "_spawnConfig" (an AdditionalSpawnConfig).
#pragma once

#include <memory>

#include "gameplay/enemy/AdditionalSpawnConfig.h"
#include "view/hub/ViewElement.h"

namespace Modules::Vardok::Enemy::EntityTemplates
{
    class LevelWithAdditionalSpawnerTemplate final : public ViewHub::ViewElement
    {
    public:
        std::shared_ptr<Data::AdditionalSpawnConfig> _spawnConfig;

        // Only AdditionalSpawn {_spawnConfig, 0}: the level root is not bound (no EntityRef,
        // no ObjectView). A missing config is logged and leaves the level without waves.
        void OnSpawn(Ecs::Entity entity, Ecs::World& world) override;

        void Fields(Engine::FieldVisitor& v)
        {
            ViewElement::Fields(v);
            v.Field("_spawnConfig", _spawnConfig);
        }
        [[nodiscard]] const char* TypeName() const override { return "LevelWithAdditionalSpawnerTemplate"; }
    };
}
