// Scene walk that turns renderers and drawable components into a draw list.
#include "engine/graphics/DrawCollector.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/graphics/IDrawable.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine
{
    namespace
    {
        // Walks object trees depth first and fills a draw list, parents before children. A scene
        // walk starts at each live root; the other entry point starts at one object with a frustum
        // supplied by the caller. An inactive object ends the walk for its whole subtree, so
        // checking ActiveSelf is enough once the ancestors have passed.
        void Walk(const GameObject& object, const Camera& camera, const Frustum& view, DrawList& out)
        {
            if (!object.ActiveSelf())
                return;
            for (const auto& component : object.Components())
            {
                if (!component->IsAlive() || !component->Enabled())
                    continue;
                if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
                {
                    const auto& mesh = renderer->GetMesh();
                    if (!mesh)
                        continue;
                    const glm::mat4 model = object.GetTransform().LocalToWorldMatrix();
                    const Bounds bounds = mesh->GetBounds().Transformed(model);
                    // A culled renderer loses its shadow too, but the object's other components
                    // and its children are still visited.
                    if (!view.Intersects(bounds))
                        continue;
                    out.AddMesh(mesh, renderer->CurrentMaterial().get(), model);
                    if (renderer->CastShadow)
                        out.AddShadow(ShadowUnder(bounds));
                }
                else if (const auto* drawable = dynamic_cast<const IDrawable*>(component.get()))
                    drawable->Submit(out, camera);
            }
            for (const Transform* child : object.GetTransform().Children())
                Walk(child->Owner(), camera, view, out);
        }
    }

    void CollectDraws(const Scene& scene, const Camera& camera, DrawList& out)
    {
        const Frustum view = camera.GetFrustum();
        for (const Ptr<GameObject>& root : scene.RootObjects())
            if (const GameObject* object = root.Get())
                Walk(*object, camera, view, out);
    }

    void CollectDraws(const GameObject& root, const Camera& camera, const Frustum& view, DrawList& out)
    {
        // The walk never looks upward, so inactive ancestors of this root have to be ruled out
        // here.
        if (root.ActiveInHierarchy())
            Walk(root, camera, view, out);
    }

    // The larger horizontal half-extent sets the radius: half-extents of 0.5 in x and 0.25 in z
    // give 0.75. Height is ignored.
    BlobShadow ShadowUnder(const Bounds& worldBounds)
    {
        const glm::vec3 min = worldBounds.Min();
        const float radius = std::max(worldBounds.Extents.x, worldBounds.Extents.z) * 1.5f;
        return {{worldBounds.Center.x, min.y + 0.02f, worldBounds.Center.z}, radius};
    }
}
