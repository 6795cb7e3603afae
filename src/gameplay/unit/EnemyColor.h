// A colour variant of the enemies: body material, tint of its label and arrow, and the
// death and puddle effects in that colour.
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Material.h"

namespace Modules::Vardok::Enemy::Data
{
    struct EnemyColor
    {
        std::shared_ptr<Engine::Material> Material;
        Engine::Color Color = Engine::Colors::White;
        std::shared_ptr<Engine::ObjectTemplate> DeathParticle;
        std::shared_ptr<Engine::ObjectTemplate> PuddleParticle;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("Material", Material);
            v.Field("Color", Color);
            v.Field("DeathParticle", DeathParticle);
            v.Field("PuddleParticle", PuddleParticle);
        }
    };
}
