// A box or cylinder that carves a hole in the navigation mesh while it is enabled; the
// hole closes again when it is disabled or destroyed.
#pragma once

#include <glm/glm.hpp>

#include "engine/nav/NavCarveShape.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class NavMeshWorld;

    class NavMeshObstacle final : public Component
    {
    public:
        enum class ObstacleShape
        {
            Box,
            Cylinder
        };

        ObstacleShape Shape = ObstacleShape::Box;
        glm::vec3 Center{0.0f};    // in the object's space
        glm::vec3 Size{1.0f};      // box, scaled by the object's scale
        float Radius = 0.5f;       // cylinder
        float Height = 2.0f;       // cylinder, centred on Center
        // Only carving obstacles change the mesh; the others are ignored by navigation.
        bool Carve = true;

        ~NavMeshObstacle() override;

        // Carved into the mesh. Enabling takes effect at the world's next use (query or
        // Step); disabling reports false at once and opens the mesh at that next use.
        [[nodiscard]] bool IsCarving() const { return _carveRef != 0; }
        // The carved volume for the object's current pose, within the world bounds
        // (WorldLimits; warned once when it had to be bounded). Turned boxes carve by their
        // turn about the vertical only.
        [[nodiscard]] NavCarveShape WorldShape() const;

        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "NavMeshObstacle"; }

    protected:
        void OnEnable() override;
        void OnDisable() override;

    private:
        friend class NavMeshWorld;
        NavMeshWorld* _world = nullptr;
        unsigned int _carveRef = 0;
        bool _carveFailed = false;  // not retried until the shape changes
        NavCarveShape _carved;
        mutable bool _shapeBoundReported = false;  // warned once that WorldShape bounded the volume
    };
}
