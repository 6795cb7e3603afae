// Obstacle registration with the navigation world and its carved volume.
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldLimits.h"

namespace Engine
{
    namespace
    {
        // Into [-limit, limit] (sizes into [0, limit]); NaN becomes 0. True when it changed.
        bool Bound(float& value, float low, float high)
        {
            // NaN is tested first because it compares false with both limits, so std::clamp would
            // hand it back unchanged. An infinite value needs no such case: it lands on the nearer
            // limit.
            const float bounded = std::isnan(value) ? 0.0f : std::clamp(value, low, high);
            const bool changed = bounded != value || std::isnan(value);
            value = bounded;
            return changed;
        }
    }

    NavMeshObstacle::~NavMeshObstacle()
    {
        // The pointer is set only while the obstacle is registered: Remove clears it, and so does
        // the world's destructor. Destroying an obstacle after a disable, or after its world,
        // therefore does nothing here.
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
        // Mirroring gives negative scales; only their magnitude matters for the sizes below, while
        // TransformPoint applies the signed transform to the centre.
        const glm::vec3 scale = glm::abs(transform.LossyScale());
        NavCarveShape shape;
        shape.Center = transform.TransformPoint(Center);
        if (Shape == ObstacleShape::Cylinder)
        {
            shape.Cylinder = true;
            // The carved cylinder stays round, so the larger horizontal scale decides: radius 0.5
            // under scale (2, 1, 3) becomes 1.5.
            shape.Radius = std::abs(Radius) * std::max(scale.x, scale.z);
            shape.Height = std::abs(Height) * scale.y;
        }
        else
        {
            shape.HalfExtents = glm::abs(Size) * scale * 0.5f;
            const glm::vec3 right = transform.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
            // Turning +X by an angle about the vertical gives (cos, 0, -sin), hence the negated z:
            // a quarter turn yields (0, 0, -1) and atan2(1, 0), about 1.571. Pitch and roll drop
            // out because right.y is not used.
            shape.Yaw = std::atan2(-right.z, right.x);
            if (!std::isfinite(shape.Yaw))
                shape.Yaw = 0.0f;
        }
        // Authored values are bounded when read; scales multiplied down a tree (or set by
        // code) are bounded here, since the carved volume sizes a search over mesh tiles.
        bool changed = false;
        for (int i = 0; i < 3; ++i)
        {
            changed |= Bound(shape.Center[i], -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate);
            changed |= Bound(shape.HalfExtents[i], 0.0f, WorldLimits::MaxSize);
        }
        changed |= Bound(shape.Radius, 0.0f, WorldLimits::MaxSize);
        changed |= Bound(shape.Height, 0.0f, WorldLimits::MaxSize);
        // NavMeshWorld::Step asks for this shape again on each frame for a carved obstacle, so
        // without the flag one bad transform would fill the log. The flag is mutable because this
        // method is const.
        if (changed && !_shapeBoundReported)
        {
            _shapeBoundReported = true;
            Log::Warning("NavMeshObstacle on '" + Owner().Name() + "': its volume in the world lies outside the world bounds (" +
                         std::to_string(static_cast<int>(WorldLimits::MaxCoordinate)) + " units from the origin, sizes up to " +
                         std::to_string(static_cast<int>(WorldLimits::MaxSize)) + ") or is not a number; carved within them");
        }
        return shape;
    }

    void NavMeshObstacle::Fields(FieldVisitor& v)
    {
        v.Field("Shape", Shape);
        v.BoundedField("Center", Center, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate);
        v.BoundedField("Size", Size, 0.0, WorldLimits::MaxSize);
        v.BoundedField("Radius", Radius, 0.0, WorldLimits::MaxSize);
        v.BoundedField("Height", Height, 0.0, WorldLimits::MaxSize);
        v.Field("Carve", Carve);
    }
}
