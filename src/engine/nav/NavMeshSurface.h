// Marks a scene object as navigation-mesh source: a walkable plane or box, or a blocking
// box, taken in the object's world pose when the mesh is built.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class NavGeometry;
    class NavMeshWorld;

    class NavMeshSurface final : public Component
    {
    public:
        enum class SurfaceShape
        {
            Plane,  // Size.x by Size.z, facing the object's +Y
            Box
        };

        SurfaceShape Shape = SurfaceShape::Plane;
        glm::vec3 Center{0.0f};          // in the object's space
        glm::vec3 Size{10.0f, 1.0f, 10.0f};  // scaled by the object's scale
        // A walkable box offers its top; a box or plane that is not walkable cuts a hole
        // in whatever lies in its volume.
        bool Walkable = true;

        ~NavMeshSurface() override;

        // Adds this surface, in world space, to a build input.
        void AppendTo(NavGeometry& geometry) const;

        // @warning Edits after the surface is enabled reach the mesh only through
        // NavMeshWorld::MarkDirty (the mesh is rebuilt at its next use).
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "NavMeshSurface"; }

    protected:
        void OnEnable() override;
        void OnDisable() override;

    private:
        friend class NavMeshWorld;
        NavMeshWorld* _world = nullptr;
    };
}
