// Draws a mesh with a material at its object's transform.
//
// Materials follow the usual engine rule: SharedMaterial() is the asset many renderers
// use, and changing it changes them all; GetMaterial() gives this renderer a private
// instance (a copy of the shared one, made on the first call) so that changes to it
// affect only this object. SetSharedMaterial() drops the instance.
//
// Authored fields: "mesh" (a primitive name), "material" (a Material asset path),
// "color" (gives this renderer its own instance with that tint), "castShadow".
// A mesh built at run time is not carried over by clones.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/Bounds.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class Camera;
    class FieldVisitor;

    class MeshRenderer final : public Component
    {
    public:
        MeshRenderer() = default;
        MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

        [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
        void SetMesh(std::shared_ptr<Mesh> mesh)
        {
            _mesh = std::move(mesh);
            _meshName.clear();
        }
        // Uses the shared primitive of that name; logs and keeps the current mesh when unknown.
        bool SetMesh(std::string_view primitiveName);

        // The material drawn: the instance if one was made, else the shared one (may be null:
        // the renderer then draws white, lit).
        [[nodiscard]] const std::shared_ptr<Material>& CurrentMaterial() const
        {
            return _instance ? _instance : _shared;
        }
        [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return _shared; }
        void SetSharedMaterial(std::shared_ptr<Material> material);
        // This renderer's own material, created from the shared one on first use.
        Material& GetMaterial();
        const std::shared_ptr<Material>& MaterialInstance();
        [[nodiscard]] bool HasMaterialInstance() const { return _instance != nullptr; }

        // A soft round shadow is drawn on the ground under the object (units).
        bool CastShadow = false;

        // Bounds of the mesh in world space (empty at the object's position without a mesh).
        [[nodiscard]] Bounds WorldBounds() const;
        // Drawn this frame: enabled, on an active object, with a mesh, and inside the view of
        // the main camera (of `camera` when given). False when there is no camera.
        [[nodiscard]] bool IsVisible(const Camera* camera = nullptr) const;

        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "MeshRenderer"; }

    private:
        std::shared_ptr<Mesh> _mesh;
        std::string _meshName;  // the primitive's name when the mesh is one
        std::shared_ptr<Material> _shared;
        std::shared_ptr<Material> _instance;
    };
}
