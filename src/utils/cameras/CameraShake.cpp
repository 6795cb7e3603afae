// The shared shake entry point and its animation-event hook.
#include "utils/cameras/CameraShake.h"

namespace Modules::Utils
{
    void CameraShake::ShakeCurrentCamera()
    {
        Engine::ImpulseSource* source = ImpulseSource.Get();
        if (ImpulseAmplitude == 0.0f || !source)
            return;
        source->Definition.AmplitudeGain = ImpulseAmplitude;
        source->Definition.SustainTime = SustainTime;
        source->GenerateImpulse();
    }

    void CameraShake::Created()
    {
        // The listener goes with this component (the animator drops it once we are destroyed).
        if (Engine::Animator* animator = _animator.Get())
            animator->AddEventListener(ShakeEvent, [] { ShakeCurrentCamera(); }, this);
    }
}
