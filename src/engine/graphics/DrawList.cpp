// Draw list batching and quad helpers.
#include "engine/graphics/DrawList.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    // Groups mesh instances into batches and turns billboards and decals into world-space quads.
    // AddMesh derives a key from mesh, shader and blend mode, and _batchIndex maps that key to a
    // position in _batches, so the two containers must be cleared together. Materials are read
    // while adding, so later material changes don't affect instances already listed.
    void DrawList::Clear()
    {
        _batches.clear();
        _batchIndex.clear();
        _shadows.clear();
        _quads.clear();
    }

    void DrawList::AddMesh(const std::shared_ptr<Mesh>& mesh, const Material* material, const glm::mat4& model)
    {
        if (!mesh || mesh->Triangles().empty())
            return;
        const MaterialShader shader = material ? material->Shader() : MaterialShader::Lit;
        const Color tint = material ? material->MainColor() : Colors::White;
        const bool transparent = shader == MaterialShader::Zone || tint.a < 0.999f;
        // Mesh ids are small counters: the low bits hold the shader and the blend mode.
        const std::uint64_t key = (mesh->Id() << 3) | (static_cast<std::uint64_t>(shader) << 1) | (transparent ? 1u : 0u);
        // The size before the push is the index the new batch will get; an existing key keeps its
        // old index.
        auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
        if (added)
            _batches.push_back({mesh, shader, transparent, {}});
        MeshInstance instance{model, tint, glm::vec4(0.0f)};
        if (material)
            instance.Params.x = material->GetFloat("_ConeLenght");
        _batches[it->second].Instances.push_back(instance);
    }

    void DrawList::AddBillboard(const Camera& camera, const glm::vec3& center, const glm::vec2& size,
                                float rollDegrees, const Color& tint, QuadShape shape, float softness)
    {
        const glm::quat view = camera.GetTransform().Rotation();
        const glm::quat roll = glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
        // Roll applies first, in camera space, then the view rotation. At 90 degrees the right
        // edge points along the camera's up.
        const glm::quat q = view * roll;
        _quads.push_back({center, q * glm::vec3(size.x * 0.5f, 0.0f, 0.0f), q * glm::vec3(0.0f, size.y * 0.5f, 0.0f),
                          tint, shape, softness});
    }

    void DrawList::AddGroundDecal(const glm::vec3& center, const glm::vec2& size, float yawDegrees, const Color& tint,
                                  QuadShape shape, float softness)
    {
        const glm::quat yaw = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
        // At yaw 90 a size of (4, 2) gives half-edges (0, 0, -2) and (1, 0, 0).
        _quads.push_back({center, yaw * glm::vec3(size.x * 0.5f, 0.0f, 0.0f), yaw * glm::vec3(0.0f, 0.0f, size.y * 0.5f),
                          tint, shape, softness});
    }

    std::size_t DrawList::InstanceCount() const
    {
        std::size_t n = 0;
        for (const MeshBatch& b : _batches)
            n += b.Instances.size();
        return n;
    }

    std::size_t DrawList::TriangleCount() const
    {
        std::size_t n = 0;
        for (const MeshBatch& b : _batches)
            n += b.Instances.size() * b.SourceMesh->TriangleCount();
        return n;
    }
}
