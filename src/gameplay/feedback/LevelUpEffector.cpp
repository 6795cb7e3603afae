// Level rises only; the ring is a scene object of its own that removes itself.
#include "gameplay/feedback/LevelUpEffector.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "utils/sound/Sound.h"

namespace Modules::Vardok::Feedback::Systems
{
    // Compares each signalled player's level with the one kept in its LevelUpSeen component, and
    // answers a rise with a sound, the label burst and a ring. The signal only says that the level
    // changed, so the direction is worked out here.
    void LevelUpEffector::Run()
    {
        if (!_config || _signal->IsEmpty())
            return;
        for (int i : *_signal)
        {
            const Ecs::Entity player = _signal->GetEntity(i);
            const Progression& progression = _signal->Get2(i);
            // There is nothing to compare with yet, so the level becomes the baseline and no
            // effect plays.
            if (!player.Has<Components::LevelUpSeen>())
            {
                player.Get<Components::LevelUpSeen>().Level = progression.Level;
                continue;
            }
            int& seen = player.Get<Components::LevelUpSeen>().Level;
            const bool rose = progression.Level > seen;
            // Stored for falls too, so the next comparison starts from the lower level: 5, then 3,
            // then 4 celebrates the step to 4.
            seen = progression.Level;
            if (!rose)
                continue;
            SoundService::PlaySound(_config->LevelUpSound);
            for (int b : *_burst)
                if (UI::SceneComponents::LevelUpBurstUI* view = _burst->Get1(b).View.Get())
                    view->Burst();
            SpawnRing(player, progression.Scale);
        }
    }

    void LevelUpEffector::SpawnRing(Ecs::Entity player, float scale) const
    {
        if (!_config->LevelUpRing || !player.Has<ViewHub::ObjectView>())
            return;
        // The view may outlast its scene object or transform, and both are needed below.
        const ViewHub::ObjectView& view = player.Get<ViewHub::ObjectView>();
        if (!view.SceneObject || !view.Transform)
            return;
        // Beside the player (under the level's root when it has one), so that it goes with the level.
        Engine::AssetDatabase& assets = Engine::AssetDatabase::Current();
        const glm::vec3 at = view.Transform->Position();
        const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
        Engine::Transform* parent = view.Transform->Parent();
        Engine::Ptr<Engine::GameObject> ring = parent ? assets.Instantiate(_config->LevelUpRing, *parent, at, upright)
                                                      : assets.Instantiate(_config->LevelUpRing, view.SceneObject->OwnerScene(), at, upright);
        if (!ring)
            return;
        Engine::Transform& transform = ring->GetTransform();
        // Grows from half the player's scale to scale times RingSpread: with scale 2 and a spread
        // of 3, from 1 to 6.
        Engine::Tweens::Current()
            .Scale(transform, scale * _config->RingSpread, _config->RingTime)
            .From(glm::vec3(scale * 0.5f))
            .SetEase(Engine::Ease::OutQuad)
            .OnComplete([ring] {
                // The ring may have gone with its level before the tween completes.
                if (ring)
                    Engine::Destroy(ring);
            });
    }
}
