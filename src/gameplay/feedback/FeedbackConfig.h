// What the player hears and sees on the game's events: sound names (of the sound library)
// and the level-up effects. A config asset ("type": "FeedbackConfig").
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"

namespace Modules::Vardok::Feedback::Data
{
    class FeedbackConfig final : public Engine::ConfigAsset
    {
    public:
        // A prop crushed by the player, by the prop's level (clamped to the last entry).
        std::vector<std::string> CrushSounds;
        std::string CrowdSound;
        std::string EnemyDownSound;
        std::string StrikeSound;
        // A strike of the player that meets something bigger (it fails).
        std::string BlockedSound;
        std::string HitPhraseSound;
        std::string LevelUpSound;
        std::string WinSound;
        std::string LoseSound;
        // Spawned under the player's feet on a level up, grown and then removed.
        std::shared_ptr<Engine::ObjectTemplate> LevelUpRing;
        float RingTime = 0.5f;     // seconds from the player's size to its full spread
        float RingSpread = 3.0f;   // the final ring scale, in player scales

        // "" for an empty table.
        [[nodiscard]] const std::string& CrushSound(int level) const
        {
            static const std::string none;
            if (CrushSounds.empty())
                return none;
            return CrushSounds[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(CrushSounds.size()) - 1))];
        }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("crushSounds", CrushSounds);
            v.Field("crowdSound", CrowdSound);
            v.Field("enemyDownSound", EnemyDownSound);
            v.Field("strikeSound", StrikeSound);
            v.Field("blockedSound", BlockedSound);
            v.Field("hitPhraseSound", HitPhraseSound);
            v.Field("levelUpSound", LevelUpSound);
            v.Field("winSound", WinSound);
            v.Field("loseSound", LoseSound);
            v.Field("levelUpRing", LevelUpRing);
            v.Field("ringTime", RingTime);
            v.Field("ringSpread", RingSpread);
        }
    };
}
