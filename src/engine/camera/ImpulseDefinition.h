// The shape of a camera impulse: its strength, its shake frequency and its time envelope
// (rise over AttackTime, full for SustainTime, fade over DecayTime).
#pragma once

namespace Engine
{
    class FieldVisitor;

    struct ImpulseDefinition
    {
        // Multiplies the impulse velocity: the peak displacement in world units.
        float AmplitudeGain = 1.0f;
        // Oscillations per second; 0 gives one steady push shaped by the envelope.
        float Frequency = 12.0f;
        float AttackTime = 0.0f;
        float SustainTime = 0.2f;
        float DecayTime = 0.7f;

        void Fields(FieldVisitor& v);

        // Seconds from the start to the end of the decay (negative times count as 0).
        [[nodiscard]] float Duration() const;
        // 0 before the start and after the decay, 1 while sustained, smooth in between.
        [[nodiscard]] float Envelope(float age) const;
        // The signed signal at `age`: the envelope times the oscillation, in [-1, 1].
        [[nodiscard]] float Signal(float age) const;
    };
}
