// An oriented box collider: Size is the full extent along the object's local axes.
#pragma once

#include "engine/assets/FieldVisitor.h"

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace Engine
{
    // Scales a box given in local units into the world-space half extents that the collision world
    // works with, and hands its fields by name to a visitor.
    class BoxCollider final : public Collider
    {
    public:
        glm::vec3 Size{1.0f};

        [[nodiscard]] ColliderShape WorldShape(const glm::vec3& lossyScale) const override
        {
            ColliderShape shape;
            shape.Type = ColliderShape::Kind::Box;
            // glm::abs keeps mirrored objects valid: Size (2, 1, 1) at scale (-3, 1, 1) gives half
            // extents (3, 0.5, 0.5).
            shape.HalfExtents = glm::abs(Size * lossyScale) * 0.5f;
            return shape;
        }
        [[nodiscard]] const char* TypeName() const override { return "BoxCollider"; }
        void Fields(FieldVisitor& v)
        {
            v.Field("isTrigger", IsTrigger);
            v.Field("ignoreGroup", IgnoreGroup);
            v.Field("center", Center);
            v.Field("size", Size);
        }
    };
}
