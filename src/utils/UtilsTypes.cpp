// The shared utilities' authored types under their authored names.
#include "utils/UtilsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "utils/behaviours/AnimTween.h"
#include "utils/behaviours/DestroyInTime.h"
#include "utils/behaviours/TapAnimTrigger.h"
#include "utils/behaviours/TapFX.h"
#include "utils/upgradables/MappingRange.h"
#include "utils/upgradables/UpgradableValue.h"
#include "utils/upgradables/UpgradableVector.h"
#include "utils/sound/MusicPlayer.h"
#include "utils/sound/SoundSettingsInstaller.h"
#include "utils/vibro/VibroSettingsInstaller.h"

// Ties each utility class to the string that authored content knows it by. Data assets and
// installers are registered as configs, behaviours that sit on scene objects as components. The
// strings carry no namespace, so two classes from different namespaces still need different names
// here. Renaming a class must leave its string alone, or content written with the old name no
// longer matches.
void RegisterUtilsTypes(Engine::TypeRegistry& types)
{
    types.RegisterConfig<Modules::Upgradables::Data::UpgradableValue>("UpgradableValue");
    types.RegisterConfig<Modules::Upgradables::Data::UpgradableVector>("UpgradableVector");
    types.RegisterConfig<Modules::Utils::Data::MappingRange>("MappingRange");
    // For the components the string is the same one their TypeName returns; change both together.
    types.RegisterComponent<Modules::Utils::AnimTween>("AnimTween");
    types.RegisterComponent<Modules::Utils::TapFX>("TapFX");
    types.RegisterComponent<Modules::Utils::SceneComponents::DestroyInTime>("DestroyInTime");
    types.RegisterComponent<Modules::Utils::SceneComponents::TapAnimTrigger>("TapAnimTrigger");
    types.RegisterConfig<Modules::VibroService::Installers::VibroSettingsInstaller>("VibroSettingsInstaller");
    types.RegisterConfig<Modules::SoundService::Installers::SoundSettingsInstaller>("SoundSettingsInstaller");
    types.RegisterComponent<Modules::SoundService::MusicPlayer>("MusicPlayer");
}
