// A unit's attack zone on a child object: a trigger box that lists the entities inside it,
// and a flat mesh in the shape of the zone. Both follow the unit's level (UpdateFOV).
//
// Authored fields: "_fovXVertex", "_isVisible", "_mr" (the renderer that shows the zone),
// "_viewMeshFilter" (the renderer holding the zone mesh; usually the same one),
// "_boxCollider" (the trigger box).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/WeaponConfig.h"
#include "view/hub/ViewComponent.h"

namespace Modules::Vardok::Weapon::SceneComponents
{
    class FieldOfView final : public ViewHub::ViewComponent
    {
    public:
        static constexpr const char* ConeLengthProperty = "_ConeLenght";
        // The collision group of every zone's trigger box: zones ignore each other (see
        // OnTriggerEnter), so the collision world need not test them against one another.
        static constexpr int ZoneIgnoreGroup = 1;

        float _fovXVertex = 0.5f;
        bool _isVisible = true;
        Engine::Ptr<Engine::MeshRenderer> _mr;
        Engine::Ptr<Engine::MeshRenderer> _viewMeshFilter;
        Engine::Ptr<Engine::BoxCollider> _boxCollider;

        // Puts the trigger box in the zones' ignore group.
        void Created() override;
        // A new zone list, shared with the entity's EntityInRange.
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;
        // Reshapes the zone (position, trigger box, drawn mesh) for one level's row.
        void UpdateFOV(const Data::FOVConfig& config);
        // Builds the mesh and shows the renderer, once; later calls return at once.
        void Init();
        void DrawFieldOfView();
        // The point `_viewRadius` away along a world yaw offset by `angleInDegrees`, in local space.
        [[nodiscard]] glm::vec3 DirFromAngle(float angleInDegrees) const;

        // Entities whose colliders enter are listed (once per entry); an exit drops one entry.
        // Another unit's attack zone is ignored: only bodies count.
        void OnTriggerEnter(Engine::Collider& other) override;
        void OnTriggerExit(Engine::Collider& other) override;

        // A collider on an object that carries an attack zone (the zone's own trigger box).
        [[nodiscard]] static bool IsAttackZone(const Engine::Collider& collider);

        [[nodiscard]] float ViewRadius() const { return _viewRadius; }
        [[nodiscard]] float ViewAngle() const { return _viewAngle; }
        [[nodiscard]] const std::shared_ptr<Engine::Mesh>& ViewMesh() const { return _viewMesh; }
        [[nodiscard]] const std::shared_ptr<Components::EntityInRange::RefList>& Refs() const { return _refs; }
        [[nodiscard]] bool IsInited() const { return _isInited; }

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "FieldOfView"; }

    private:
        float _viewRadius = 0.0f;
        float _viewAngle = 0.0f;
        std::shared_ptr<Engine::Mesh> _viewMesh;
        std::shared_ptr<Components::EntityInRange::RefList> _refs = std::make_shared<Components::EntityInRange::RefList>();
        Engine::Ptr<ViewHub::EntityRef> _ref;
        bool _isInited = false;
    };
}
