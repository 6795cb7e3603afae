// The bounds of authored placement: every coordinate and size read from assets lies within
// them, so that searches over the world (navigation tiles, physics broadphase) stay finite.
#pragma once

namespace Engine::WorldLimits
{
    // Largest distance from the origin along any axis, world units.
    inline constexpr float MaxCoordinate = 10000.0f;
    // Largest authored scale factor along any axis (negative ones mirror).
    inline constexpr float MaxScale = 1000.0f;
    // Largest authored size (obstacle extents, radii, heights), world units.
    inline constexpr float MaxSize = 1000.0f;
}
