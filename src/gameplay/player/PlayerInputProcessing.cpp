// Player movement: one step along the stick per frame, snapped onto the navigation mesh.
#include "gameplay/player/PlayerInputProcessing.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Transform.h"
#include "gameplay/unit/UnitAnimator.h"

namespace Modules::Vardok::Player::Systems
{
    // Walks the player along the stick during play and turns it to face that way. Run reads the
    // stick and either calls Move or stops the walking animation; Move scales the step, asks the
    // navigation mesh for a nearby point and writes the Transform. A missing config is logged here
    // once, and Run then returns early each frame.
    PlayerInputProcessing::PlayerInputProcessing(std::shared_ptr<Data::PlayerConfig> config) : _config(std::move(config))
    {
        if (!_config)
            Engine::Log::Error("PlayerInputProcessing: no PlayerConfig given; the player will not move");
    }

    // Speed grows at half the rate of scale and never drops below normal: scale 2 gives 1.5, while
    // 0.5 gives 0.75, raised to 1.
    float PlayerInputProcessing::SpeedFactor(float scale) { return std::max((scale + 1.0f) * 0.5f, 1.0f); }

    void PlayerInputProcessing::Run()
    {
        if (_gameplay->IsEmpty() || !_config)
            return;
        for (int i : *_input)
        {
            const glm::vec2 input = _input->Get1(i).Input;
            for (int p : *_player)
            {
                Components::Player& player = _player->Get1(p);
                Engine::Transform* transform = _player->Get2(p).Transform;
                if (!transform || !_player->Get2(p).SceneObject)
                    continue;
                _inputDirection = glm::vec3(input.x, 0.0f, input.y);
                // The dot product is a squared length, so MoveThreshold is compared with the
                // square of the stick's tilt.
                if (glm::dot(_inputDirection, _inputDirection) > MoveThreshold)
                    Move(player, *transform, _player->Get3(p).Scale);
                else if (auto* animator = player.Animator.Get())
                    animator->MovementStop();
            }
        }
    }

    void PlayerInputProcessing::Move(Components::Player& player, Engine::Transform& transform, float scale)
    {
        const glm::vec3 position = transform.Position();
        // With speed 5, frame time 0.02 and scale 2 the step is 5 * 0.02 * 1.5 = 0.15.
        const float step = _config->Speed * _time->DeltaTime * SpeedFactor(scale);
        // The direction is not normalised, so a half-tilted stick covers half the step.
        _newPosition = position + _inputDirection * step;
        // Only x and z are taken from the hit; the player keeps its own height.
        _hit = Engine::NavMeshWorld::Current().SamplePosition(_newPosition, SampleDistance);
        // Off the mesh (nothing within reach) the raw step is taken as it is.
        if (_hit)
            _newPosition = glm::vec3(_hit->Position.x, position.y, _hit->Position.z);
        transform.SetPosition(_newPosition);
        transform.SetRotation(Engine::LookRotation(_inputDirection, glm::vec3(0.0f, 1.0f, 0.0f)));
        if (auto* animator = player.Animator.Get())
            animator->MovementStart();
    }
}
