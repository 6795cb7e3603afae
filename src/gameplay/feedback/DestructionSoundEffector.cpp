// One sound per victim; the mixer folds a crowd crushed in one frame into one crunch.
#include "gameplay/feedback/DestructionSoundEffector.h"

#include "gameplay/progression/Progression.h"
#include "utils/sound/Sound.h"

namespace Modules::Vardok::Feedback::Systems
{
    // Plays one sound for each entity carrying a DestroySignal, chosen by what the victim is and
    // who destroyed it. Enemies are tested first and sound whoever the destroyer was. Other
    // victims are heard only when a living player entity crushed them, and a player as victim
    // stays silent here.
    void DestructionSoundEffector::Run()
    {
        if (!_config || _signal->IsEmpty())
            return;
        for (int i : *_signal)
        {
            const Ecs::Entity victim = _signal->GetEntity(i);
            const Ecs::Entity destroyer = _signal->Get1(i).Destroyer;
            if (victim.Has<Enemy::Components::Enemy>())
            {
                SoundService::PlaySound(_config->EnemyDownSound);
                continue;
            }
            if (victim.Has<Player::Components::Player>() || !destroyer.IsAlive() ||
                !destroyer.Has<Player::Components::Player>())
                continue;
            if (victim.Has<Crowd::Components::CrowdUnit>())
                SoundService::PlaySound(_config->CrowdSound);
            else
            {
                using Progression::Components::Progression;
                // A victim without Progression counts as level 0 and gets the first crush sound.
                // With three entries, level 7 plays the one at index 2.
                const int level = victim.Has<Progression>() ? victim.Get<Progression>().Level : 0;
                SoundService::PlaySound(_config->CrushSound(level));
            }
        }
    }
}
