// The tap ray and the effect spawn.
#include "utils/behaviours/TapFX.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"

namespace Modules::Utils
{
    // Turns a press into a world position and spawns the effect there. The event's own data is not
    // used: the position comes from the current input state. Every missing piece, be it camera,
    // effect or hit, ends the tap quietly.
    void TapFX::OnPointerDown(const Engine::PointerEventData&)
    {
        const Engine::Camera* camera = Engine::Camera::Main();
        if (!camera || !Effect)
            return;
        const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::Current().Position());
        const std::optional<Engine::RaycastHit> hit = Engine::PhysicsWorld::Current().Raycast(ray.Origin, ray.Direction);
        if (!hit)
            return;
        // glm's quaternion constructor takes w first, so 1, 0, 0, 0 is the identity rotation.
        Engine::AssetDatabase::Current().Instantiate(Effect, Engine::SceneManager::Current().ActiveScene(), hit->Point,
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
