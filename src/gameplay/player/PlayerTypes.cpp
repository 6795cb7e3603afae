// Registration of the player's, its camera's, the labels' and the camera utilities' types.
#include "gameplay/player/PlayerTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CallbackMethods.h"
#include "gameplay/hud/HitPhraseUI.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/player/PlayerConfig.h"
#include "gameplay/player/PlayerTemplate.h"
#include "utils/cameras/CameraBindings.h"
#include "utils/cameras/CameraShake.h"
#include "utils/cameras/CameraUtilsProvider.h"
#include "utils/cameras/FOVZoomConfig.h"
#include "utils/cameras/InitCameraShake.h"

namespace Modules::Vardok
{
    // Binds each authored type name to its C++ class, with components and configs going through
    // separate calls. The strings are the link to authored data: "PlayerTemplate" is also what
    // PlayerTemplate::TypeName returns, so renaming one side alone breaks the match. PlayerConfig
    // is registered as a config because PlayerTemplate refers to it through a shared pointer
    // instead of a scene object.
    void RegisterPlayerTypes(Engine::TypeRegistry& types)
    {
        types.RegisterComponent<Player::EntityTemplates::PlayerTemplate>("PlayerTemplate");
        types.RegisterConfig<Player::Data::PlayerConfig>("PlayerConfig");
        types.RegisterComponent<UI::SceneComponents::UnitProgressionUI>("UnitProgressionUI");
        types.RegisterComponent<UI::SceneComponents::HitPhraseUI>("HitPhraseUI");
        types.RegisterComponent<CameraUtils::CameraBindings>("CameraBindings");
        types.RegisterComponent<CameraUtils::CameraUtilsProvider>("CameraUtilsProvider");
        types.RegisterConfig<CameraUtils::FOVZoomConfig>("FOVZoomConfig");
        types.RegisterComponent<Utils::CameraShake>("CameraShake");
        types.RegisterComponent<Utils::InitCameraShake>("InitCameraShake");
        // The callback takes no argument and ignores the instance it is called on, since
        // ShakeCurrentCamera is a static method.
        Engine::CallbackMethods::Register<Utils::CameraShake>(
            "CameraShake", "ShakeCurrentCamera", Engine::CallbackArg::None,
            [](Utils::CameraShake&, const Engine::CallbackValue&) { Utils::CameraShake::ShakeCurrentCamera(); });
    }
}
