// Camera distance and label scale by the player's scale.
#include "gameplay/camera/CameraDistanceScaler.h"

#include "engine/tween/Tweens.h"

namespace Modules::Vardok::Player::Systems
{
    // On a player's level change, starts tweens from the scale held in Progression. Labels are
    // walked inside the camera loop, so they need at least one VirtualCameraBody entity, even one
    // whose Body is empty.
    void CameraDistanceScaler::Run()
    {
        Engine::Tweens& tweens = Engine::Tweens::Current();
        for (int p : *_signal)
        {
            const float scale = _signal->Get2(p).Scale;
            for (int b : *_body)
            {
                // Computed from the fixed origin distance, so repeated changes don't add up:
                // origin 10, multiplier 2 and scale 1.5 give 13.
                if (Engine::FramingBody* body = _body->Get1(b).Body.Get())
                    tweens.To<float>(*body, body->CameraDistanceAccessor(), _originCameraDistance + scale * _scaleMultiplier, TweenDuration);
                for (int l : *_progression)
                    if (UI::SceneComponents::UnitProgressionUI* label = _progression->Get1(l).View.Get())
                        tweens.Scale(label->GetTransform(), scale, TweenDuration);
            }
        }
    }
}
