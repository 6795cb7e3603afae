// A sphere collider; a non-uniform scale grows it by its largest axis.
#pragma once

#include "engine/assets/FieldVisitor.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace Engine
{
    // Turns a radius and the object's scale into a world-space sphere shape, and exposes the
    // radius with the shared collider settings to field visitors.
    class SphereCollider final : public Collider
    {
    public:
        float Radius = 0.5f;

        [[nodiscard]] ColliderShape WorldShape(const glm::vec3& lossyScale) const override
        {
            const glm::vec3 s = glm::abs(lossyScale);
            ColliderShape shape;
            shape.Type = ColliderShape::Kind::Sphere;
            // Absolute values let mirrored scales and negative radii still give a positive size:
            // radius 0.5 at scale (1, -3, 2) becomes 1.5.
            shape.Radius = std::abs(Radius) * std::max(s.x, std::max(s.y, s.z));
            return shape;
        }
        [[nodiscard]] const char* TypeName() const override { return "SphereCollider"; }
        void Fields(FieldVisitor& v)
        {
            v.Field("isTrigger", IsTrigger);
            v.Field("ignoreGroup", IgnoreGroup);
            v.Field("center", Center);
            v.Field("radius", Radius);
        }
    };
}
