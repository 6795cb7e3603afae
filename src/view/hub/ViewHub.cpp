// Binding scene objects to entities, and the reference view components.
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"
#include "view/hub/References.h"
#include "view/hub/ViewElement.h"
#include "view/hub/ViewHubProvider.h"

namespace Modules::ViewHub
{
    // Binds scene objects to entities and copies the objects' engine parts into entity components.
    // Allocate clones the object and calls Spawn on the clone; Spawn links both sides through
    // OnSpawn, then lets the listed view components fill in their references. After that,
    // EntityRef leads from object to entity and ObjectView from entity to object.
    EntityRef* EntityRef::Find(Engine::GameObject& object) { return object.GetComponentInParent<EntityRef>(); }

    void ViewElement::Allocate(Ecs::Entity entity, Ecs::World& world)
    {
        Engine::Ptr<Engine::GameObject> clone = Engine::AssetDatabase::Current().Clone(Owner());
        if (!clone)
            return;
        if (auto* element = clone->GetComponent<ViewElement>())
            element->Spawn(entity, world);
    }

    void ViewElement::Spawn(Ecs::Entity entity, Ecs::World& world)
    {
        // Runs first so that view components meet an entity already linked to its object.
        OnSpawn(entity, world);
        for (auto& component : _components)
            if (ViewComponent* view = component.Get())
                view->EntityInit(entity, world, true);
        // Has to stay last, since the loop above still reads this element's _components.
        Owner().DestroyComponent(*this);
    }

    void ViewElement::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        Owner().AddComponent<EntityRef>().Entity = entity;
        ObjectView& view = world.Get<ObjectView>(entity);
        view.SceneObject = Owner().Self();
        view.Transform = &Owner().GetTransform();
    }

    std::string ViewHubProvider::Name() const { return std::filesystem::path(Path()).stem().string(); }
}

namespace Modules::Utils
{
    void RendererRef::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        world.Get<ObjectRenderer>(entity).Renderer = _renderer;
    }

    void MaterialRef::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        ObjectMaterial& material = world.Get<ObjectMaterial>(entity);
        // Kept beside the raw material pointer, which is valid only while this renderer lives; an
        // unset renderer leaves the material null.
        material.Owner = _renderer;
        material.Material = _renderer ? &_renderer->GetMaterial() : nullptr;
    }

    void NavMeshObstacleRef::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        world.Get<NavMeshObstacle>(entity).Obstacle = _obstacle;
    }
}
