// The destruction effect on the destroyed thing's object.
#include "gameplay/effects/DestructorEffector.h"

#include "engine/tween/Tweens.h"
#include "view/hub/References.h"

namespace Modules::Vardok
{
    // Handles entities that have a DestroySignal and are still destructible, placing the object
    // first and then starting its scale tween. The tag is dropped at the end, so a later signal
    // finds nothing to do here.
    void DestructorEffector::Run()
    {
        for (int i : *_signal)
        {
            const Ecs::Entity entity = _signal->GetEntity(i);
            const ViewHub::ObjectView& view = _signal->Get3(i);
            if (view.SceneObject && view.Transform)
            {
                Engine::Transform& transform = *view.Transform;
                const glm::vec3 position = transform.Position();
                // Only the height changes: (4, 3, 7) with ground at 0 becomes (4, 0, 7).
                _position = {position.x, _groundYPosition, position.z};
                Engine::Tweens& tweens = Engine::Tweens::Current();
                // Tweens still running on this transform would go on writing to it, so they end
                // before the new values are set.
                tweens.Kill(transform);
                transform.SetPosition(_position);
                if (entity.Has<Components::DestroyFullTag>())
                    tweens.Scale(transform, glm::vec3(FlattenedScale), UnitShrinkDuration);
                else
                    tweens.ScaleAxis(transform, Engine::Axis::Y, FlattenedScale, PropFlattenDuration);
            }
            // Outside the view check, so the way opens even when the scene object is already gone.
            if (entity.Has<Utils::NavMeshObstacle>())
                if (const auto& obstacle = entity.Get<Utils::NavMeshObstacle>().Obstacle)
                    obstacle->SetEnabled(false);
            entity.Del<Components::DestructibleTag>();
        }
    }
}
