// Internal to the collision world: a quick overlap verdict for trigger pairs of capsules and
// spheres (against each other or boxes), from the exact distance between the shapes' cores.
// A core is the shape less its margin (a capsule's axis, a sphere's centre, a box shrunk by
// its margin); two shapes touch when their cores are no farther apart than the margins' sum.
#pragma once

#include <btBulletCollisionCommon.h>

namespace Engine::CoreOverlap
{
    enum class Verdict
    {
        Apart,
        Touching,
        Unsure  // other shapes, or a distance too close to the margins' sum to call
    };

    // Calls only what GJK's distance would call the same way: the distance must clear the
    // margins' sum by more than GJK's own error, else the answer is Unsure.
    [[nodiscard]] Verdict Judge(const btConvexShape& shape0, const btTransform& pose0, const btConvexShape& shape1,
                                const btTransform& pose1);
}
