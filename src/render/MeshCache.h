// GPU copies of engine meshes: one vertex array per mesh, uploaded on first use and
// again whenever the mesh's revision changes; freed once the mesh itself is gone.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/graphics/Mesh.h"

namespace Render
{
    struct GpuMesh
    {
        GLuint VertexArray = 0;
        GLuint VertexBuffer = 0;
        GLuint IndexBuffer = 0;
        GLsizei IndexCount = 0;
        std::uint64_t Revision = 0;
        std::weak_ptr<Engine::Mesh> Source;
    };

    class MeshCache
    {
    public:
        MeshCache() = default;
        ~MeshCache();
        MeshCache(const MeshCache&) = delete;
        MeshCache& operator=(const MeshCache&) = delete;

        // The mesh's vertex array, current with its data. Attributes 0..2 hold position,
        // normal and uv; a mesh without normals gets computed ones.
        const GpuMesh& Prepare(const std::shared_ptr<Engine::Mesh>& mesh);
        // Frees the copies of meshes that no longer exist.
        void Sweep();

    private:
        static void Upload(GpuMesh& gpu, const Engine::Mesh& mesh);
        static void Free(GpuMesh& gpu);

        std::unordered_map<std::uint64_t, GpuMesh> _meshes;  // by Mesh::Id
    };
}
