// Low-poly primitive meshes, faceted (every face has its own vertices and normal) for
// the flat-shaded look. Sizes follow the usual engine primitives; all are centred.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/Mesh.h"

namespace Engine::Primitives
{
    // Cube of side 1.
    [[nodiscard]] Mesh Box();
    // Sphere of diameter 1 with `segments` around and `rings` from pole to pole.
    [[nodiscard]] Mesh Sphere(int segments = 12, int rings = 8);
    // Cylinder of diameter 1 and height 2 along y, capped.
    [[nodiscard]] Mesh Cylinder(int segments = 12);
    // Cone of base diameter 1 and height 1 along y (base at y -0.5, apex at 0.5), capped.
    [[nodiscard]] Mesh Cone(int segments = 12);
    // Capsule of diameter 1 and height 2 along y: a cylinder of height 1 with two hemispheres.
    [[nodiscard]] Mesh Capsule(int segments = 12, int ringsPerCap = 3);
    // Flat 10 x 10 square on the xz plane facing +y, split into `cells` x `cells` quads.
    [[nodiscard]] Mesh Plane(int cells = 1);

    // The shared instance of a primitive by name ("box" or "cube", "sphere", "cylinder",
    // "cone", "capsule", "plane"; case-insensitive), or nullptr for an unknown name.
    // @warning The instance is shared by every renderer naming it: copy it before editing.
    [[nodiscard]] std::shared_ptr<Mesh> Shared(std::string_view name);
    // The names Shared accepts, lower case.
    [[nodiscard]] const std::vector<std::string_view>& Names();
}
