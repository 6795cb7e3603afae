// Prop set-up at binding.
#include "gameplay/progression/PointsHolder.h"

#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"

namespace Modules::Vardok::Progression::SceneComponents
{
    // Gives the prop the level by which PointsHolderDestructor prices it; with no Unit marker
    // added here, the price comes from the DestructionPoints list.
    void PointsHolder::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        world.Get<Vardok::Components::DestructibleTag>(entity);
        world.Get<Components::Progression>(entity) = {0.0f, _level, 0.0f, 1.0f, nullptr, _isBus};
    }
}
