// Fills a draw list from scene objects: every enabled mesh renderer on an active object
// inside the camera's view (with its blob shadow when it casts one), and every enabled
// IDrawable component of an active object.
#pragma once

#include "engine/graphics/DrawList.h"
#include "engine/graphics/Frustum.h"

namespace Engine
{
    class Camera;
    class GameObject;
    class Scene;

    void CollectDraws(const Scene& scene, const Camera& camera, DrawList& out);
    void CollectDraws(const GameObject& root, const Camera& camera, const Frustum& view, DrawList& out);

    // The shadow drawn under a renderer with these world bounds: a disc just above the
    // bottom of the bounds, half as wide again as their footprint.
    [[nodiscard]] BlobShadow ShadowUnder(const Bounds& worldBounds);
}
