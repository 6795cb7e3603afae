// Impulse envelope and signal.
#include "engine/camera/ImpulseDefinition.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/assets/FieldVisitor.h"

namespace Engine
{
    namespace
    {
        float NonNegative(float seconds)
        {
            // The comparison is also false for NaN, which therefore counts as 0.
            return seconds > 0.0f ? seconds : 0.0f;
        }

        float Smooth(float x)
        {
            x = std::clamp(x, 0.0f, 1.0f);
            // Smoothstep, flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625.
            return x * x * (3.0f - 2.0f * x);
        }
    }

    void ImpulseDefinition::Fields(FieldVisitor& v)
    {
        v.Field("amplitudeGain", AmplitudeGain);
        v.Field("frequency", Frequency);
        v.Field("attackTime", AttackTime);
        v.Field("sustainTime", SustainTime);
        v.Field("decayTime", DecayTime);
    }

    float ImpulseDefinition::Duration() const
    {
        return NonNegative(AttackTime) + NonNegative(SustainTime) + NonNegative(DecayTime);
    }

    float ImpulseDefinition::Envelope(float age) const
    {
        const float attack = NonNegative(AttackTime);
        const float sustainEnd = attack + NonNegative(SustainTime);
        const float decay = NonNegative(DecayTime);
        // The negated test also turns away a NaN age. With no decay this returns at sustainEnd, so
        // the last division never has a zero divisor.
        if (!(age >= 0.0f) || age >= sustainEnd + decay)
            return 0.0f;
        // A zero attack never enters this branch, since age is at least 0 here.
        if (age < attack)
            return Smooth(age / attack);
        if (age < sustainEnd)
            return 1.0f;
        // With the default times, age 0.55 is halfway through the decay (0.35 / 0.7) and gives
        // 0.5.
        return 1.0f - Smooth((age - sustainEnd) / decay);
    }

    float ImpulseDefinition::Signal(float age) const
    {
        const float wave = Frequency > 0.0f ? std::sin(glm::two_pi<float>() * Frequency * age) : 1.0f;
        return Envelope(age) * wave;
    }
}
