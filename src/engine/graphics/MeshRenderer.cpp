// Mesh renderer: material instancing, world bounds and visibility.
#include "engine/graphics/MeshRenderer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : _mesh(std::move(mesh)), _shared(std::move(material))
    {
    }

    bool MeshRenderer::SetMesh(std::string_view primitiveName)
    {
        auto mesh = Primitives::Shared(primitiveName);
        if (!mesh)
        {
            Log::Error("MeshRenderer on '" + Owner().Name() + "': /mesh: unknown primitive '" +
                       std::string(primitiveName) + "' (box, sphere, cylinder, cone, capsule, plane)");
            return false;
        }
        // The mesh and its name change together, so Fields later writes out the primitive that is
        // really in use; a failed lookup has already returned with both untouched.
        _mesh = std::move(mesh);
        _meshName = primitiveName;
        return true;
    }

    void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
    {
        _shared = std::move(material);
        // The instance was copied from the previous shared material. Dropping it makes
        // CurrentMaterial fall back to the new one, and the next MaterialInstance call copies
        // that.
        _instance.reset();
    }

    Material& MeshRenderer::GetMaterial()
    {
        return *MaterialInstance();
    }

    const std::shared_ptr<Material>& MeshRenderer::MaterialInstance()
    {
        // Without a shared material the copy is taken from a default Material, so GetMaterial does
        // not depend on one being assigned.
        if (!_instance)
            _instance = _shared ? _shared->CreateInstance() : Material().CreateInstance();
        return _instance;
    }

    Bounds MeshRenderer::WorldBounds() const
    {
        const glm::mat4 world = Owner().GetTransform().LocalToWorldMatrix();
        // Column 3 of the matrix holds the translation, which is the object's world position.
        if (!_mesh)
            return {glm::vec3(world[3]), glm::vec3(0.0f)};
        return _mesh->GetBounds().Transformed(world);
    }

    bool MeshRenderer::IsVisible(const Camera* camera) const
    {
        if (!camera)
            camera = Camera::Main();
        if (!camera || !_mesh || !IsActiveAndEnabled())
            return false;
        return camera->CanSee(WorldBounds());
    }

    void MeshRenderer::Fields(FieldVisitor& v)
    {
        std::string meshName = _meshName;
        v.Field("mesh", meshName);
        // An unchanged name skips the lookup, so a mesh built at run time, whose name is empty,
        // survives reading data that has no "mesh" value.
        if (v.Reading() && meshName != _meshName)
            SetMesh(meshName);
        v.Field("material", _shared);
        if (v.Reading())
        {
            // A value no colour field can hold tells whether "color" was authored.
            const Color unset(-1.0f);
            Color tint = unset;
            v.Field("color", tint);
            // The tint must come after "material" is read, because GetMaterial may copy _shared at
            // this point.
            if (tint != unset)
                GetMaterial().SetMainColor(tint);
        }
        else if (_instance)
        {
            // Written only when an instance exists; reading the value back creates one.
            Color tint = _instance->MainColor();
            v.Field("color", tint);
        }
        v.Field("castShadow", CastShadow);
    }
}
