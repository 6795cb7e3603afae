// A capsule collider standing along the object's local Y axis. Height is the full
// length, caps included; a height below twice the radius leaves a sphere.
#pragma once

#include "engine/assets/FieldVisitor.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace Engine
{
    class CapsuleCollider final : public Collider
    {
    public:
        float Radius = 0.5f;
        float Height = 2.0f;

        // The radius follows the larger of the X and Z scales, the height the Y scale.
        [[nodiscard]] ColliderShape WorldShape(const glm::vec3& lossyScale) const override
        {
            const glm::vec3 s = glm::abs(lossyScale);
            ColliderShape shape;
            shape.Type = ColliderShape::Kind::Capsule;
            shape.Radius = std::abs(Radius) * std::max(s.x, s.z);
            shape.HalfHeight = std::max(0.0f, std::abs(Height) * s.y * 0.5f - shape.Radius);
            return shape;
        }
        [[nodiscard]] const char* TypeName() const override { return "CapsuleCollider"; }
        void Fields(FieldVisitor& v)
        {
            v.Field("isTrigger", IsTrigger);
            v.Field("ignoreGroup", IgnoreGroup);
            v.Field("center", Center);
            v.Field("radius", Radius);
            v.Field("height", Height);
        }
    };
}
