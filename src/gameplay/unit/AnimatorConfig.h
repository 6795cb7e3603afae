// Tuning of a unit's animator: parameter names, movement values and the strike clips.
#pragma once

#include <string>

#include "engine/anim/AnimationClipRef.h"
#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Vardok::Unit::Data
{
    class AnimatorConfig final : public Engine::ConfigAsset
    {
    public:
        float PercentOfOriginalSpeed = 1.0f;  // factor on the strike clips' lengths
        std::string WinAnimKey = "win";       // bool
        std::string MovementAnimKey = "move"; // float, receives the three values below
        float MovementStopThreshold = 0.0f;
        float MovementStartThreshold = 1.0f;
        float MovementStompThreshold = 2.0f;
        Engine::AnimationClipRef HitSetup;    // only the lengths of the two clips are used
        Engine::AnimationClipRef HitFinish;
        std::string HitAnimKey = "hit";            // bool, held during the strike
        std::string HitFailedAnimKey = "hitFailed";  // trigger

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("PercentOfOriginalSpeed", PercentOfOriginalSpeed);
            v.Field("WinAnimKey", WinAnimKey);
            v.Field("MovementAnimKey", MovementAnimKey);
            v.Field("MovementStopThreshold", MovementStopThreshold);
            v.Field("MovementStartThreshold", MovementStartThreshold);
            v.Field("MovementStompThreshold", MovementStompThreshold);
            v.Field("HitSetup", HitSetup);
            v.Field("HitFinish", HitFinish);
            v.Field("HitAnimKey", HitAnimKey);
            v.Field("HitFailedAnimKey", HitFailedAnimKey);
        }
    };
}
