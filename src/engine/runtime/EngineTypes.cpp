// The engine subsystems' authored types, in one call.
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/camera/CameraTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UITypes.h"

namespace Engine
{
    // Fills the caller's registry by handing it to each subsystem's own registration function in
    // turn. Nothing is registered directly here, so a new type belongs in its subsystem's
    // function, and a new subsystem needs a call added below.
    void RegisterEngineTypes(TypeRegistry& types)
    {
        RegisterGraphicsTypes(types);
        RegisterUITypes(types);
        RegisterNavTypes(types);
        RegisterAnimationTypes(types);
        RegisterCameraTypes(types);
        RegisterParticleTypes(types);
        RegisterPhysicsTypes(types);
        RegisterAudioTypes(types);
    }
}
