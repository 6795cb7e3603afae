// What one camera draws in one frame, gathered GL-free: mesh instances batched by mesh
// and shader (the tint travels per instance), soft blob shadows, and free quads that
// effects (particles, ground decals) submit through IDrawable.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace Engine
{
    class Camera;

    struct MeshInstance
    {
        glm::mat4 Model{1.0f};
        Color Tint = Colors::White;
        glm::vec4 Params{0.0f};  // x: the material's "_ConeLenght"
    };

    // Instances of one mesh drawn with one shader: one draw call.
    struct MeshBatch
    {
        std::shared_ptr<Mesh> SourceMesh;
        MaterialShader Shader = MaterialShader::Lit;
        bool Transparent = false;
        std::vector<MeshInstance> Instances;
    };

    enum class QuadShape
    {
        Square,   // the whole quad
        SoftDisc  // a disc fading out toward its rim
    };

    // A flat coloured quad, alpha-blended after the opaque scene.
    struct Quad
    {
        glm::vec3 Center{0.0f};
        glm::vec3 HalfRight{0.5f, 0.0f, 0.0f};  // from the centre to the right edge
        glm::vec3 HalfUp{0.0f, 0.5f, 0.0f};     // from the centre to the top edge
        Color Tint = Colors::White;
        QuadShape Shape = QuadShape::Square;
        float Softness = 0.7f;  // soft disc: the outer fraction of the radius that fades to clear
    };

    // A darkening disc on the ground under an object.
    struct BlobShadow
    {
        glm::vec3 Center{0.0f};
        float Radius = 0.5f;
    };

    class DrawList
    {
    public:
        void Clear();

        // Adds one instance; a null material draws white and lit. Tints with alpha below 1
        // and the zone shader are transparent.
        void AddMesh(const std::shared_ptr<Mesh>& mesh, const Material* material, const glm::mat4& model);
        void AddShadow(const BlobShadow& shadow) { _shadows.push_back(shadow); }
        void AddQuad(const Quad& quad) { _quads.push_back(quad); }
        // A quad facing the camera, rolled by `rollDegrees` about the view axis.
        void AddBillboard(const Camera& camera, const glm::vec3& center, const glm::vec2& size, float rollDegrees,
                          const Color& tint, QuadShape shape = QuadShape::SoftDisc, float softness = 0.7f);
        // A quad lying on the horizontal plane through `center`, turned by `yawDegrees`.
        void AddGroundDecal(const glm::vec3& center, const glm::vec2& size, float yawDegrees, const Color& tint,
                            QuadShape shape = QuadShape::SoftDisc, float softness = 0.7f);

        [[nodiscard]] const std::vector<MeshBatch>& Batches() const { return _batches; }
        [[nodiscard]] const std::vector<BlobShadow>& Shadows() const { return _shadows; }
        [[nodiscard]] const std::vector<Quad>& Quads() const { return _quads; }
        [[nodiscard]] std::size_t InstanceCount() const;
        [[nodiscard]] std::size_t TriangleCount() const;

    private:
        std::vector<MeshBatch> _batches;
        std::unordered_map<std::uint64_t, std::size_t> _batchIndex;  // batch key -> index
        std::vector<BlobShadow> _shadows;
        std::vector<Quad> _quads;
    };
}
