// Registration of the authored types of the player, its camera, the unit labels and hit
// phrases, and the camera utilities.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules::Vardok
{
    // PlayerTemplate, UnitProgressionUI, HitPhraseUI, CameraBindings, CameraUtilsProvider,
    // CameraShake, InitCameraShake; PlayerConfig, FOVZoomConfig. Also makes
    // "CameraShake.ShakeCurrentCamera" callable from authored callback lists.
    void RegisterPlayerTypes(Engine::TypeRegistry& types);
}
