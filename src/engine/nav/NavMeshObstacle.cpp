// Obstacle registration with the navigation world and its carved volume.
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    NavMeshObstacle::~NavMeshObstacle()
    {
        if (_world)
            _world->Remove(*this);
    }

    void NavMeshObstacle::OnEnable() { NavMeshWorld::Current().Add(*this); }

    void NavMeshObstacle::OnDisable()
    {
        if (_world)
            _world->Remove(*this);
    }

    NavCarveShape NavMeshObstacle::WorldShape() const
    {
        const Transform& transform = GetTransform();
        const glm::vec3 scale = glm::abs(transform.LossyScale());
        NavCarveShape shape;
        shape.Center = transform.TransformPoint(Center);
        if (Shape == ObstacleShape::Cylinder)
        {
            shape.Cylinder = true;
            shape.Radius = std::abs(Radius) * std::max(scale.x, scale.z);
            shape.Height = std::abs(Height) * scale.y;
        }
        else
        {
            shape.HalfExtents = glm::abs(Size) * scale * 0.5f;
            const glm::vec3 right = transform.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
            shape.Yaw = std::atan2(-right.z, right.x);
        }
        return shape;
    }

    void NavMeshObstacle::Fields(FieldVisitor& v)
    {
        v.Field("Shape", Shape);
        v.Field("Center", Center);
        v.Field("Size", Size);
        v.Field("Radius", Radius);
        v.Field("Height", Height);
        v.Field("Carve", Carve);
    }
}
