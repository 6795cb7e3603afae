// Entity components holding engine parts of the bound object, and the view components
// that fill them at spawn.
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "view/hub/ViewComponent.h"

namespace Modules::Utils
{
    struct ObjectRenderer
    {
        Engine::Ptr<Engine::MeshRenderer> Renderer;
    };

    // The renderer's own material instance: changing it affects only this object.
    struct ObjectMaterial
    {
        Engine::Material* Material = nullptr;  // owned by the renderer; valid while it lives
        Engine::Ptr<Engine::MeshRenderer> Owner;
    };

    struct NavMeshObstacle
    {
        Engine::Ptr<Engine::NavMeshObstacle> Obstacle;
    };

    class RendererRef final : public ViewHub::ViewComponent
    {
    public:
        Engine::Ptr<Engine::MeshRenderer> _renderer;
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;
        const char* TypeName() const override { return "RendererRef"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_renderer", _renderer); }
    };

    class MaterialRef final : public ViewHub::ViewComponent
    {
    public:
        Engine::Ptr<Engine::MeshRenderer> _renderer;
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;
        const char* TypeName() const override { return "MaterialRef"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_renderer", _renderer); }
    };

    class NavMeshObstacleRef final : public ViewHub::ViewComponent
    {
    public:
        Engine::Ptr<Engine::NavMeshObstacle> _obstacle;
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;
        const char* TypeName() const override { return "NavMeshObstacleRef"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_obstacle", _obstacle); }
    };
}
