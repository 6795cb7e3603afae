// Impulse emission and the source's fields.
#include "engine/camera/ImpulseSource.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/CameraImpulses.h"

namespace Engine
{
    void ImpulseSource::GenerateImpulseWithVelocity(const glm::vec3& velocity)
    {
        // AmplitudeGain is not applied here; it travels inside Definition. GenerateImpulse(2) with
        // the default velocity arrives as (0, -2, 0).
        CameraImpulses::Current().Add(Definition, velocity);
    }

    void ImpulseSource::Fields(FieldVisitor& v)
    {
        v.Field("definition", Definition);
        v.Field("defaultVelocity", DefaultVelocity);
    }
}
