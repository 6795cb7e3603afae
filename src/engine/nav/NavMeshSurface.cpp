// Surface registration with the navigation world and its world-space geometry.
#include "engine/nav/NavMeshSurface.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    NavMeshSurface::~NavMeshSurface()
    {
        // A null pointer means the surface was disabled before or its world is already gone; both
        // Remove and the world's destructor clear it.
        if (_world)
            _world->Remove(*this);
    }

    void NavMeshSurface::OnEnable() { NavMeshWorld::Current().Add(*this); }

    void NavMeshSurface::OnDisable()
    {
        if (_world)
            _world->Remove(*this);
    }

    void NavMeshSurface::AppendTo(NavGeometry& geometry) const
    {
        const Transform& transform = GetTransform();
        const glm::vec3 size = glm::abs(Size) * glm::abs(transform.LossyScale());
        const glm::vec3 center = transform.TransformPoint(Center);
        // Only a walkable plane goes in as a plane, with full side lengths. A blocking plane
        // becomes a box of zero thickness, because cutting a hole is done by boxes; boxes take
        // half extents, so a 10 by 10 plane passes (5, 0, 5).
        if (Shape == SurfaceShape::Plane && Walkable)
            geometry.AddPlane(center, {size.x, size.z}, transform.Rotation());
        else
            geometry.AddBox({center, Shape == SurfaceShape::Plane ? glm::vec3(size.x, 0.0f, size.z) * 0.5f : size * 0.5f,
                             transform.Rotation(), Walkable});
    }

    void NavMeshSurface::Fields(FieldVisitor& v)
    {
        v.Field("Shape", Shape);
        v.Field("Center", Center);
        v.Field("Size", Size);
        v.Field("Walkable", Walkable);
    }
}
