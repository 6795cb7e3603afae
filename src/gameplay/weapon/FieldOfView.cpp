// The attack zone: its entity list from trigger callbacks, and its shape for a level.
#include "gameplay/weapon/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace Modules::Vardok::Weapon::SceneComponents
{
    // Keeps the list of entities inside the zone and fits the trigger box and drawn mesh to a
    // level. Trigger callbacks write to the list that EntityInit shares with the entity's
    // EntityInRange, where the strike resolution reads it. UpdateFOV sets the radius, angle and
    // position first, and the mesh code then works from those values.
    void FieldOfView::Created()
    {
        if (_boxCollider)
            _boxCollider->IgnoreGroup = ZoneIgnoreGroup;
    }

    void FieldOfView::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        // Component and entity hold the same vector, so entries added by the callbacks are visible
        // to systems without copying. Replacing _refs alone would cut that link.
        _refs = std::make_shared<Components::EntityInRange::RefList>();
        world.Get<Components::EntityInRange>(entity).Refs = _refs;
    }

    bool FieldOfView::IsAttackZone(const Engine::Collider& collider)
    {
        return collider.Owner().GetComponent<FieldOfView>() != nullptr;
    }

    void FieldOfView::OnTriggerEnter(Engine::Collider& other)
    {
        // Another unit's zone is not its body: two zones touching must not put either unit in
        // the other's reach, or a unit is struck from beyond the zone drawn in front of its foe.
        if (IsAttackZone(other))
            return;
        ViewHub::EntityRef* found = ViewHub::EntityRef::Find(other.Owner());
        if (!found)
            return;
        _ref = Engine::PtrOf(found);
        // Duplicates are kept on purpose of counting: a body with two colliders that resolve to
        // one EntityRef is listed twice and stays in reach until both have left.
        _refs->push_back(_ref);
    }

    void FieldOfView::OnTriggerExit(Engine::Collider& other)
    {
        if (IsAttackZone(other))
            return;
        ViewHub::EntityRef* found = ViewHub::EntityRef::Find(other.Owner());
        if (!found)
            return;
        _ref = Engine::PtrOf(found);
        // Removes a single entry, and none if ClearRefs has already pruned it.
        if (auto it = std::find(_refs->begin(), _refs->end(), _ref); it != _refs->end())
            _refs->erase(it);
    }

    void FieldOfView::UpdateFOV(const Data::FOVConfig& config)
    {
        // With an AttackDistance of 3 and a MinAttackDistance of 0.5, the radius is 2.5. The
        // object moves 0.5 forward and the box, centred at 1.25 with depth 2.5, reaches from there
        // to 3 at unit scale.
        _viewRadius = config.AttackDistance - config.MinAttackDistance;
        _viewAngle = config.AttackAngle;
        GetTransform().LocalPosition = {0.0f, 0.2f, config.MinAttackDistance};
        if (_isVisible)
        {
            // Init has to precede drawing, because it creates the mesh that DrawFieldOfView fills.
            Init();
            DrawFieldOfView();
        }
        if (_boxCollider)
        {
            _boxCollider->Center = {0.0f, 2.0f, _viewRadius * 0.5f};
            _boxCollider->Size = {1.5f, 5.0f, _viewRadius};
        }
    }

    void FieldOfView::Init()
    {
        if (_isInited)
            return;
        _isInited = true;
        _viewMesh = std::make_shared<Engine::Mesh>("View Mesh");
        if (_viewMeshFilter)
            _viewMeshFilter->SetMesh(_viewMesh);
        if (_mr)
        {
            // The radius of the level at which the zone is first shown; later levels keep it.
            _mr->GetMaterial().SetFloat(ConeLengthProperty, _viewRadius);
            _mr->SetEnabled(true);
        }
    }

    glm::vec3 FieldOfView::DirFromAngle(float angleInDegrees) const
    {
        const Engine::Transform& transform = GetTransform();
        const float phi = (transform.EulerAngles().y + angleInDegrees) * 0.017453292f;
        const glm::vec3 world = transform.Position() + glm::vec3(std::sin(phi) * _viewRadius, 0.0f, std::cos(phi) * _viewRadius);
        // Converting back to local space cancels the object's own yaw and scale, so the drawn
        // radius stays in world units.
        return transform.InverseTransformPoint(world);
    }

    void FieldOfView::DrawFieldOfView()
    {
        const glm::vec3 farLeft = DirFromAngle(-0.5f * _viewAngle);
        const glm::vec3 farRight = DirFromAngle(0.5f * _viewAngle);
        // The near edge is never wider than the far one. With _fovXVertex at 0.5, far corners at x
        // = ±1.4 give near corners at ±0.5, while far corners at ±0.2 give ±0.2. _fovXVertex must
        // not be negative, or the clamp bounds cross.
        const glm::vec3 nearLeft{std::clamp(farLeft.x, -_fovXVertex, _fovXVertex), 0.0f, 0.0f};
        const glm::vec3 nearRight{std::clamp(farRight.x, -_fovXVertex, _fovXVertex), 0.0f, 0.0f};
        std::vector<glm::vec3> vertices{nearLeft, farLeft, nearRight, farRight};
        std::vector<glm::vec2> uv;
        uv.reserve(vertices.size());
        // The coordinates are taken before the vertices are moved into the mesh.
        for (const glm::vec3& vertex : vertices)
            uv.emplace_back(vertex.x, vertex.z);
        _viewMesh->Clear();
        _viewMesh->SetVertices(std::move(vertices));
        // The two triangles share the edge from farLeft to nearRight and wind the same way, so
        // their normals agree.
        _viewMesh->SetTriangles({0, 1, 2, 2, 1, 3});
        _viewMesh->SetUv(std::move(uv));
        _viewMesh->RecalculateNormals();
    }

    void FieldOfView::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_fovXVertex", _fovXVertex);
        v.Field("_isVisible", _isVisible);
        v.Field("_mr", _mr);
        v.Field("_viewMeshFilter", _viewMeshFilter);
        v.Field("_boxCollider", _boxCollider);
    }
}
