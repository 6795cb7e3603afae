// Impulses in flight: ageing, expiry and the summed displacement.
#include "engine/camera/CameraImpulses.h"

namespace Engine
{
    namespace
    {
        // Holds the shakes in flight and sums them into one camera offset. Add starts an impulse,
        // Step ages and expires it, and Displacement only reads. The slot holds a pointer it does
        // not own; while it is null, Current falls back to a static instance.
        CameraImpulses*& CurrentSlot()
        {
            static CameraImpulses* current = nullptr;
            return current;
        }
    }

    CameraImpulses::~CameraImpulses()
    {
        if (CurrentSlot() == this)
            CurrentSlot() = nullptr;
    }

    CameraImpulses& CameraImpulses::Current()
    {
        static CameraImpulses fallback;
        return CurrentSlot() ? *CurrentSlot() : fallback;
    }

    void CameraImpulses::SetCurrent(CameraImpulses* impulses)
    {
        CurrentSlot() = impulses;
    }

    void CameraImpulses::Add(const ImpulseDefinition& definition, const glm::vec3& velocity)
    {
        // The definition is stored by value, so later edits to the caller's copy do not alter this
        // shake.
        _impulses.push_back({definition, velocity, 0.0f});
    }

    void CameraImpulses::Step(float deltaTime)
    {
        // A negative delta counts as 0, so impulses never grow younger.
        const float delta = deltaTime > 0.0f ? deltaTime : 0.0f;
        for (Impulse& impulse : _impulses)
            impulse.Age += delta;
        std::erase_if(_impulses, [](const Impulse& i) { return i.Age >= i.Definition.Duration(); });
    }

    glm::vec3 CameraImpulses::Displacement() const
    {
        glm::vec3 sum(0.0f);
        // For example, a velocity of 2 with gain 0.5 and signal 0.8 adds 0.8.
        for (const Impulse& impulse : _impulses)
            sum += impulse.Velocity * (impulse.Definition.AmplitudeGain * impulse.Definition.Signal(impulse.Age));
        return sum;
    }
}
