// The gameplay camera's binding to the player.
#include "gameplay/camera/CameraInit.h"

#include "engine/camera/CameraBody.h"
#include "engine/camera/VirtualCamera.h"
#include "utils/cameras/SwitchCameraTag.h"

namespace Modules::Vardok::Player::Systems
{
    // Stores camera body handles on entities of their own, then, in a frame with a level spawn
    // signal, posts a camera switch request for the player as a component on a new entity.
    void CameraInit::Run()
    {
        // Once one handle exists this block is skipped, so cameras registered later get none.
        if (_body->IsEmpty())
            for (int i : *_cvm)
            {
                Engine::Ptr<Engine::FramingBody> framing;
                // The cast gives null for another kind of body; the entity is still made, which
                // ends the retries.
                if (Engine::VirtualCamera* camera = _cvm->Get1(i).Camera.Get())
                    framing = Engine::PtrOf(dynamic_cast<Engine::FramingBody*>(camera->Body()));
                _world->Get<Components::VirtualCameraBody>(_world->NewEntity()).Body = framing;
            }
        if (_spawned->IsEmpty())
            return;
        for (int i : *_player)
        {
            CameraUtils::SwitchCameraTag& request = _world->Get<CameraUtils::SwitchCameraTag>(_world->NewEntity());
            request.LookAt = false;
            request.Follow = true;
            request.target = _player->Get2(i).SceneObject;
            request.CameraId = GameplayCameraId;
        }
    }
}
