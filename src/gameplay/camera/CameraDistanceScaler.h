// Pulls the camera back as the player grows, and gives every unit level label the
// player's scale, whenever the player's level changes (also at its first set-up).
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/camera/VirtualCameraBody.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::Player::Systems
{
    class CameraDistanceScaler final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Player, Progression::Components::Progression, Progression::Components::LevelChangedSignal>>* _signal =
            nullptr;
        Ecs::Filter<Ecs::Inc<Components::VirtualCameraBody>>* _body = nullptr;
        Ecs::Filter<Ecs::Inc<UI::SceneComponents::UnitProgressionUIView>>* _progression = nullptr;
        float _originCameraDistance;
        float _scaleMultiplier;

    public:
        static constexpr float TweenDuration = 0.2f;

        // The camera distance becomes originCameraDistance + scale x scaleMultiplier.
        CameraDistanceScaler(float originCameraDistance, float scaleMultiplier)
            : _originCameraDistance(originCameraDistance), _scaleMultiplier(scaleMultiplier)
        {
        }

        void Inject(Ecs::Injector& in) override { in(_signal, _body, _progression); }
        // A camera whose body is not a framing body is left alone.
        void Run() override;
    };
}
