// Draws one camera's draw list: opaque mesh batches as instanced draws, then blob
// shadows, translucent batches and effect quads blended back to front.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/graphics/DrawList.h"
#include "render/GlProgram.h"
#include "render/MeshCache.h"

namespace Engine
{
    class Camera;
    class DirectionalLight;
}

namespace Render
{
    struct DrawStats
    {
        int DrawCalls = 0;
        std::size_t Triangles = 0;
    };

    class ScenePass
    {
    public:
        ScenePass();
        ~ScenePass();
        ScenePass(const ScenePass&) = delete;
        ScenePass& operator=(const ScenePass&) = delete;

        // Without a light, lit surfaces get a default one from above and behind the camera.
        void Draw(const Engine::DrawList& list, const Engine::Camera& camera, const Engine::DirectionalLight* light,
                  DrawStats& stats);
        // Frees GPU copies of meshes that are gone (once per frame is plenty).
        void Sweep() { _meshes.Sweep(); }

    private:
        void DrawBatches(bool transparent, const Engine::DrawList& list, const glm::vec3& eye, DrawStats& stats);
        void DrawQuads(const std::vector<Engine::Quad>& quads, DrawStats& stats);

        MeshCache _meshes;
        GlProgram _meshProgram;
        GlProgram _quadProgram;
        GLuint _instanceBuffer = 0;
        GLuint _quadArray = 0;
        GLuint _quadBuffer = 0;
        std::vector<Engine::MeshInstance> _staging;
        std::vector<Engine::Quad> _quads;
        std::vector<float> _quadData;
    };
}
