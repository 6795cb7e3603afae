// Mesh upload into interleaved vertex buffers.
#include "render/MeshCache.h"

#include <vector>

namespace Render
{
    // Turns a mesh's separate position, normal and uv arrays into one interleaved vertex buffer
    // plus an index buffer, both tied to a vertex array. Prepare finds the entry by mesh id and
    // calls Upload when the entry is new or its revision differs; Sweep drops entries whose weak
    // reference has expired. The entries own raw GL names, so Sweep and this destructor pass each
    // one to Free before it disappears. All of this makes GL calls, so the context must still be
    // current when the cache is destroyed.
    MeshCache::~MeshCache()
    {
        for (auto& [id, gpu] : _meshes)
            Free(gpu);
    }

    // The mesh must not be null, as its id is read at once. The returned reference survives later
    // insertions, because unordered_map never moves its elements, but ends when Sweep erases the
    // entry.
    const GpuMesh& MeshCache::Prepare(const std::shared_ptr<Engine::Mesh>& mesh)
    {
        auto [it, added] = _meshes.try_emplace(mesh->Id());
        GpuMesh& gpu = it->second;
        if (added)
        {
            // Held weakly, so the cache doesn't keep a mesh alive and Sweep can see when it has
            // gone.
            gpu.Source = mesh;
            glGenVertexArrays(1, &gpu.VertexArray);
            glGenBuffers(1, &gpu.VertexBuffer);
            glGenBuffers(1, &gpu.IndexBuffer);
            Upload(gpu, *mesh);
        }
        else if (gpu.Revision != mesh->Revision())
            Upload(gpu, *mesh);
        return gpu;
    }

    void MeshCache::Sweep()
    {
        for (auto it = _meshes.begin(); it != _meshes.end();)
        {
            if (it->second.Source.expired())
            {
                Free(it->second);
                // erase returns the next iterator; incrementing the erased one would be undefined.
                it = _meshes.erase(it);
            }
            else
                ++it;
        }
    }

    void MeshCache::Upload(GpuMesh& gpu, const Engine::Mesh& mesh)
    {
        const auto& positions = mesh.Vertices();
        const auto& uv = mesh.Uv();
        std::vector<glm::vec3> normals = mesh.Normals();
        // The loop below reads one normal per position, so a count that differs is replaced as a
        // whole. The mesh is const, hence the recalculation on a copy.
        if (normals.size() != positions.size())
        {
            Engine::Mesh copy = mesh;
            copy.RecalculateNormals();
            normals = copy.Normals();
        }
        std::vector<float> data;
        data.reserve(positions.size() * 8);
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            // A uv list shorter than the positions is allowed: the remaining vertices get (0, 0).
            const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
            data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, normals[i].x, normals[i].y,
                                     normals[i].z, t.x, t.y});
        }
        glBindVertexArray(gpu.VertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the bound vertex array, so this has to follow
        // glBindVertexArray; a later draw then needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                     mesh.Triangles().data(), GL_STATIC_DRAW);
        // Eight floats make 32 bytes per vertex, with position at byte 0, normal at 12 and uv at
        // 24.
        const GLsizei stride = 8 * sizeof(float);
        for (GLuint attribute = 0; attribute < 3; ++attribute)
        {
            static constexpr int sizes[] = {3, 3, 2};
            static constexpr std::size_t offsets[] = {0, 3, 6};
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsets[attribute] * sizeof(float)));
        }
        glBindVertexArray(0);
        gpu.IndexCount = static_cast<GLsizei>(mesh.Triangles().size());
        gpu.Revision = mesh.Revision();
    }

    void MeshCache::Free(GpuMesh& gpu)
    {
        glDeleteVertexArrays(1, &gpu.VertexArray);
        glDeleteBuffers(1, &gpu.VertexBuffer);
        glDeleteBuffers(1, &gpu.IndexBuffer);
    }
}
