// Registration of the combat modules' authored types (scene components and config assets).
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules::Vardok
{
    // PointsHolder, PropsTemplate, FieldOfView, UnitAnimator, PlayParticleOnDestroy;
    // ProgressionConfig, DestructionPoints, WeaponConfig, AnimatorConfig.
    void RegisterCombatTypes(Engine::TypeRegistry& types);
}
