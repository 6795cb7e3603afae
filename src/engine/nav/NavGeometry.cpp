// Input geometry bookkeeping: appending soups and boxes, bounds and reference height.
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Engine
{
    // Gathers the input of a mesh build into two stores: a triangle soup, where every source
    // shares one vertex array, and a list of boxes kept whole. Planes go through AddTriangles as
    // two triangles, and Append merges another geometry in the same way. Three consecutive indices
    // form a triangle, and the flag at position t belongs to the triple starting at index 3t, so
    // both arrays must grow together. Bounds and ReferenceHeight then read both stores.
    void NavGeometry::AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, bool walkable)
    {
        const int base = static_cast<int>(_vertices.size());
        const int count = static_cast<int>(vertices.size());
        _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
        std::size_t dropped = 0;
        // Testing i + 2 keeps a partial triple from being read: with 7 indices the triples at 0
        // and 3 are taken and index 6 is left over. An empty span gives no pass.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            {
                ++dropped;
                continue;
            }
            // Indices are local to the caller's span, so they shift past the vertices already
            // stored: with 10 present, 0, 2, 1 becomes 10, 12, 11.
            _indices.insert(_indices.end(), {base + a, base + b, base + c});
            _walkable.push_back(walkable ? 1 : 0);
        }
        if (dropped > 0 || indices.size() % 3 != 0)
            Log::Warning("NavGeometry: dropped " + std::to_string(dropped) + " triangles with indices outside the " +
                         std::to_string(count) + " vertices" + (indices.size() % 3 != 0 ? " and a trailing partial triple" : ""));
    }

    void NavGeometry::AddPlane(const glm::vec3& center, const glm::vec2& size, const glm::quat& rotation)
    {
        const glm::vec3 x = rotation * glm::vec3(size.x * 0.5f, 0.0f, 0.0f);
        const glm::vec3 z = rotation * glm::vec3(0.0f, 0.0f, size.y * 0.5f);
        const glm::vec3 corners[4] = {center - x - z, center + x - z, center + x + z, center - x + z};
        // Wound so that the face normal is the rotated +Y.
        const int indices[6] = {0, 2, 1, 0, 3, 2};
        AddTriangles(corners, indices, true);
    }

    void NavGeometry::AddBox(const NavBox& box) { _boxes.push_back(box); }

    void NavGeometry::Append(const NavGeometry& other)
    {
        // The offset has to be read before the insertion below, while it still counts only this
        // geometry's own vertices.
        const int base = static_cast<int>(_vertices.size());
        _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
        for (int index : other._indices)
            _indices.push_back(base + index);
        _walkable.insert(_walkable.end(), other._walkable.begin(), other._walkable.end());
        _boxes.insert(_boxes.end(), other._boxes.begin(), other._boxes.end());
    }

    void NavGeometry::Clear()
    {
        _vertices.clear();
        _indices.clear();
        _walkable.clear();
        _boxes.clear();
    }

    bool NavGeometry::HasWalkable() const
    {
        return std::ranges::any_of(_walkable, [](std::uint8_t w) { return w != 0; }) ||
               std::ranges::any_of(_boxes, [](const NavBox& b) { return b.Walkable; });
    }

    void NavBoxCorners(const NavBox& box, glm::vec3 (&corners)[8])
    {
        for (int i = 0; i < 8; ++i)
        {
            // The three low bits of i choose the side on x, y and z: i = 5 gives (1, -1, 1).
            const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            corners[i] = box.Center + box.Rotation * (sign * box.HalfExtents);
        }
    }

    void NavGeometry::Bounds(glm::vec3& min, glm::vec3& max) const
    {
        // Inverted limits let the first point replace both; with no geometry they stay inverted.
        min = glm::vec3(std::numeric_limits<float>::max());
        max = glm::vec3(std::numeric_limits<float>::lowest());
        // Going through the indices leaves out vertices that no kept triangle uses, such as those
        // of dropped triples.
        for (int index : _indices)
        {
            min = glm::min(min, _vertices[index]);
            max = glm::max(max, _vertices[index]);
        }
        for (const NavBox& box : _boxes)
        {
            glm::vec3 corners[8];
            NavBoxCorners(box, corners);
            for (const glm::vec3& c : corners)
            {
                min = glm::min(min, c);
                max = glm::max(max, c);
            }
        }
    }

    float NavGeometry::ReferenceHeight() const
    {
        // Below zero, so that even a vertical walkable triangle, whose footprint is 0, sets a
        // height. The strict comparisons keep the first of equal areas, triangles before boxes;
        // without walkable input the result is 0.
        float bestArea = -1.0f;
        float height = 0.0f;
        for (std::size_t t = 0; t < _walkable.size(); ++t)
        {
            if (!_walkable[t])
                continue;
            const glm::vec3& a = _vertices[_indices[t * 3]];
            const glm::vec3& b = _vertices[_indices[t * 3 + 1]];
            const glm::vec3& c = _vertices[_indices[t * 3 + 2]];
            const float area = std::abs(glm::cross(b - a, c - a).y);  // twice the footprint: a plane's half weighs as the plane
            if (area > bestArea)
            {
                bestArea = area;
                height = (a.y + b.y + c.y) / 3.0f;
            }
        }
        for (const NavBox& box : _boxes)
        {
            if (!box.Walkable)
                continue;
            // The full footprint, on the same scale as the doubled triangle area: half extents of
            // 5 by 5 give 100, as does each half of a level 10 by 10 plane. The box's rotation is
            // not counted.
            const float area = 4.0f * box.HalfExtents.x * box.HalfExtents.z;
            if (area > bestArea)
            {
                bestArea = area;
                glm::vec3 corners[8];
                NavBoxCorners(box, corners);
                // A tilted box has no single top height, so its highest corner stands for it.
                height = std::numeric_limits<float>::lowest();
                for (const glm::vec3& c : corners)
                    height = std::max(height, c.y);
            }
        }
        return height;
    }
}
