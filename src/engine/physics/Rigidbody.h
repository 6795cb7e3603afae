// Marks an object as a moving body: the colliders on it and below it belong to it.
// There are no dynamics; the game moves bodies through their transforms. Contacts are
// only reported for pairs where at least one side belongs to a Rigidbody.
#pragma once

#include "engine/assets/FieldVisitor.h"

#include <cstdint>

#include "engine/scene/Component.h"

namespace Engine
{
    class Rigidbody final : public Component
    {
    public:
        // A kinematic body touches triggers only; a non-kinematic one also reports
        // collisions with solid colliders (see CollisionReceiver).
        bool IsKinematic = false;

        void OnEnable() override;
        void OnDisable() override;
        [[nodiscard]] const char* TypeName() const override { return "Rigidbody"; }
        void Fields(FieldVisitor& v) { v.Field("isKinematic", IsKinematic); }

        // Grows whenever any Rigidbody is enabled or disabled: the collision world then
        // looks up again which body each collider belongs to.
        [[nodiscard]] static std::uint64_t ChangeCount();
    };
}
