// Registration of the combat modules' authored types under their class names.
#include "gameplay/CombatTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "gameplay/effects/PlayParticleOnDestroy.h"
#include "gameplay/progression/DestructionPoints.h"
#include "gameplay/progression/PointsHolder.h"
#include "gameplay/progression/ProgressionConfig.h"
#include "gameplay/progression/PropsTemplate.h"
#include "gameplay/unit/AnimatorConfig.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FieldOfView.h"
#include "gameplay/weapon/WeaponConfig.h"

namespace Modules::Vardok
{
    // Binds five scene component classes and four config classes to string names in the registry
    // it is given, and keeps no state of its own. The string is a literal apart from the class, so
    // renaming a class leaves the registered name as it was. Each string drops the namespace, so
    // short names have to differ even between modules.
    void RegisterCombatTypes(Engine::TypeRegistry& types)
    {
        types.RegisterComponent<Progression::SceneComponents::PointsHolder>("PointsHolder");
        types.RegisterComponent<Progression::EntityTemplates::PropsTemplate>("PropsTemplate");
        types.RegisterComponent<Weapon::SceneComponents::FieldOfView>("FieldOfView");
        types.RegisterComponent<Unit::SceneComponents::UnitAnimator>("UnitAnimator");
        types.RegisterComponent<Houses::SceneComponents::PlayParticleOnDestroy>("PlayParticleOnDestroy");
        // Config classes go through RegisterConfig, the scene components above through
        // RegisterComponent; a new type needs the call of its own kind.
        types.RegisterConfig<Progression::Data::ProgressionConfig>("ProgressionConfig");
        types.RegisterConfig<Progression::Data::DestructionPoints>("DestructionPoints");
        types.RegisterConfig<Weapon::Data::WeaponConfig>("WeaponConfig");
        types.RegisterConfig<Unit::Data::AnimatorConfig>("AnimatorConfig");
    }
}
