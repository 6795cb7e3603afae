// Instanced mesh drawing, blob shadows and effect quads.
#include "render/ScenePass.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/scene/Transform.h"
#include "render/Shaders.h"

namespace Render
{
    namespace
    {
        // Draws a collected list in four steps: opaque batches, shadow quads, translucent batches
        // and effect quads. Draw sets the GL state and uniforms for each step, and DrawBatches and
        // DrawQuads rely on that state and on the right program being in use. Both gather their
        // instances in a reused vector, upload it in one go and issue instanced draws. Mesh vertex
        // data comes from the mesh cache, which fills attributes 0 to 2, so instance data begins
        // at 3.
        constexpr GLuint FirstInstanceAttribute = 3;
        constexpr Engine::Color ShadowTint{0.0f, 0.0f, 0.0f, 0.35f};

        // Points attributes 3 to 8 at the instance starting at byteOffset. OpenGL ES 3.0 has no
        // draw call with a base instance, so moving the pointers is how a draw starts partway into
        // the shared buffer. The target vertex array and the instance buffer must both be bound,
        // since glVertexAttribPointer records the two bindings.
        void PointInstanceAttributes(std::size_t byteOffset)
        {
            const GLsizei stride = sizeof(Engine::MeshInstance);
            for (GLuint k = 0; k < 6; ++k)
            {
                const GLuint attribute = FirstInstanceAttribute + k;
                glEnableVertexAttribArray(attribute);
                glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(byteOffset + k * sizeof(glm::vec4)));
                // Divisor 1 advances the attribute once per instance rather than once per vertex.
                glVertexAttribDivisor(attribute, 1);
            }
        }

        // The numbers must agree with the uShader tests in the mesh fragment shader. Lit, and a
        // value outside the enum, end up as 0.
        int ShaderIndex(Engine::MaterialShader shader)
        {
            switch (shader)
            {
            case Engine::MaterialShader::Unlit:
                return 1;
            case Engine::MaterialShader::Zone:
                return 2;
            case Engine::MaterialShader::Lit:
                break;
            }
            return 0;
        }
    }

    // 24 floats are the six vec4 attributes, 96 bytes per instance. Only the size is checked here,
    // so the order of the members has to match attribute locations 3 to 8 as well.
    static_assert(sizeof(Engine::MeshInstance) == 24 * sizeof(float), "instances are uploaded as they lie in memory");

    // Compiles nothing per frame: the programs and the quad layout are set up once, which needs a
    // current GL context. The quad array has no per-vertex data, because the vertex shader derives
    // the corners from gl_VertexID.
    ScenePass::ScenePass()
        : _meshProgram("mesh", Shaders::MeshVertex, Shaders::MeshFragment),
          _quadProgram("quad", Shaders::QuadVertex, Shaders::QuadFragment)
    {
        glGenBuffers(1, &_instanceBuffer);
        glGenVertexArrays(1, &_quadArray);
        glGenBuffers(1, &_quadBuffer);
        glBindVertexArray(_quadArray);
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
        const GLsizei stride = 15 * sizeof(float);
        // Centre, right, up, tint, then shape with softness. They add up to the 15 floats of the
        // stride and start at floats 0, 3, 6, 9 and 13, the order in which DrawQuads writes them.
        static constexpr int sizes[] = {3, 3, 3, 4, 2};
        std::size_t offset = 0;
        for (GLuint attribute = 0; attribute < 5; ++attribute)
        {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            glVertexAttribDivisor(attribute, 1);
            offset += static_cast<std::size_t>(sizes[attribute]);
        }
        glBindVertexArray(0);
    }

    ScenePass::~ScenePass()
    {
        glDeleteBuffers(1, &_instanceBuffer);
        glDeleteBuffers(1, &_quadBuffer);
        glDeleteVertexArrays(1, &_quadArray);
    }

    void ScenePass::Draw(const Engine::DrawList& list, const Engine::Camera& camera,
                         const Engine::DirectionalLight* light, DrawStats& stats)
    {
        const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
        const glm::vec3 eye = camera.GetTransform().Position();

        _meshProgram.Use();
        _meshProgram.Set("uViewProjection", viewProjection);
        if (light)
        {
            _meshProgram.Set("uLightDirection", light->Direction());
            _meshProgram.Set("uLightColor", glm::vec3(light->LightColor) * light->Intensity);
            _meshProgram.Set("uAmbient", glm::vec3(light->AmbientColor));
        }
        else
        {
            // Normalised because the shader uses the direction as given in its dot product; a
            // longer vector would brighten the surface.
            _meshProgram.Set("uLightDirection", glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)));
            _meshProgram.Set("uLightColor", glm::vec3(0.6f));
            _meshProgram.Set("uAmbient", glm::vec3(0.5f));
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // The engine's view is left-handed: front faces wind clockwise on screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        DrawBatches(false, list, eye, stats);

        // Quads can face either way, so culling is off for everything blended.
        glDisable(GL_CULL_FACE);
        // Blended surfaces are still tested against the opaque depth but don't write their own, so
        // they can't cut holes in what is blended after them.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target stays opaque: a source alpha of 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75. Screenshots read this
        // alpha back.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        _quads.clear();
        // Each shadow lies flat in the xz plane. Softness 0.7 fades the outer 70 percent, so a
        // radius of 2 keeps the full tint up to 0.6 from the centre.
        for (const Engine::BlobShadow& s : list.Shadows())
            _quads.push_back({s.Center, {s.Radius, 0.0f, 0.0f}, {0.0f, 0.0f, s.Radius}, ShadowTint,
                              Engine::QuadShape::SoftDisc, 0.7f});
        _quadProgram.Use();
        _quadProgram.Set("uViewProjection", viewProjection);
        DrawQuads(_quads, stats);

        // Uniforms belong to their program and keep their values, so the matrix and light set
        // above still hold after the switch.
        _meshProgram.Use();
        DrawBatches(true, list, eye, stats);

        // Copied because the list is const and the sort works in place; the shadows in this vector
        // have already been drawn.
        _quads.assign(list.Quads().begin(), list.Quads().end());
        // Farthest centre first, as blending depends on order and depth writes are off.
        std::sort(_quads.begin(), _quads.end(), [&eye](const Engine::Quad& a, const Engine::Quad& b) {
            return glm::distance(a.Center, eye) > glm::distance(b.Center, eye);
        });
        _quadProgram.Use();
        DrawQuads(_quads, stats);

        // Restores depth writes for whatever draws next; depth testing and blending remain enabled
        // on return.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    void ScenePass::DrawBatches(bool transparent, const Engine::DrawList& list, const glm::vec3& eye, DrawStats& stats)
    {
        // One upload of every instance of the pass; each draw then points into it.
        _staging.clear();
        // Each batch with the index of its first instance in _staging. Batches of 3, 5 and 2
        // instances start at 0, 3 and 8, so the second one's attributes begin at byte 3 * 96 =
        // 288.
        std::vector<std::pair<const Engine::MeshBatch*, std::size_t>> draws;
        for (const Engine::MeshBatch& batch : list.Batches())
        {
            if (batch.Transparent != transparent)
                continue;
            draws.emplace_back(&batch, _staging.size());
            const auto first = static_cast<std::ptrdiff_t>(_staging.size());
            _staging.insert(_staging.end(), batch.Instances.begin(), batch.Instances.end());
            // Sorts only the instances just appended, because each batch is a separate draw; the
            // batches themselves keep their list order.
            if (transparent)
                std::sort(_staging.begin() + first, _staging.end(),
                          [&eye](const Engine::MeshInstance& a, const Engine::MeshInstance& b) {
                              return glm::distance(glm::vec3(a.Model[3]), eye) >
                                     glm::distance(glm::vec3(b.Model[3]), eye);
                          });
        }
        if (draws.empty())
            return;
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(Engine::MeshInstance)),
                     _staging.data(), GL_STREAM_DRAW);
        for (const auto& [batch, first] : draws)
        {
            // Must come before the two binds below: when it uploads, it leaves another array
            // buffer bound and no vertex array.
            const GpuMesh& gpu = _meshes.Prepare(batch->SourceMesh);
            glBindVertexArray(gpu.VertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
            // Repeated for every draw, since batches sharing a mesh share its vertex array and
            // would otherwise reuse the previous batch's offset.
            PointInstanceAttributes(first * sizeof(Engine::MeshInstance));
            _meshProgram.Set("uShader", ShaderIndex(batch->Shader));
            const auto count = static_cast<GLsizei>(batch->Instances.size());
            // The null pointer means offset 0 in the index buffer held by the vertex array.
            glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.DrawCalls;
            // An index count of 36 with 10 instances adds 12 * 10 = 120 triangles.
            stats.Triangles += static_cast<std::size_t>(gpu.IndexCount / 3) * batch->Instances.size();
        }
    }

    // Draws the quads in the order given, so the caller sorts them first. _quadProgram must be in
    // use with its matrix set.
    void ScenePass::DrawQuads(const std::vector<Engine::Quad>& quads, DrawStats& stats)
    {
        if (quads.empty())
            return;
        _quadData.clear();
        for (const Engine::Quad& q : quads)
            _quadData.insert(_quadData.end(),
                             {q.Center.x, q.Center.y, q.Center.z, q.HalfRight.x, q.HalfRight.y, q.HalfRight.z, q.HalfUp.x,
                              q.HalfUp.y, q.HalfUp.z, q.Tint.r, q.Tint.g, q.Tint.b, q.Tint.a,
                              q.Shape == Engine::QuadShape::SoftDisc ? 1.0f : 0.0f, q.Softness});
        glBindVertexArray(_quadArray);
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quadData.size() * sizeof(float)), _quadData.data(),
                     GL_STREAM_DRAW);
        // Four strip vertices per instance form the two triangles counted below.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads.size()));
        ++stats.DrawCalls;
        stats.Triangles += quads.size() * 2;
    }
}
