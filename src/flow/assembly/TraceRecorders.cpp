// What kind of thing an entity is, as the trace names it.
#include "flow/assembly/TraceRecorders.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/scene/Transform.h"

namespace Modules::Vardok::Diagnostics
{
    namespace
    {
        const char* KindOf(Ecs::Entity e)
        {
            // The order decides the name when an entity has several of these components: a player
            // that also has Unit is reported as "player". "prop" is what remains when nothing
            // matches.
            if (e.Has<Player::Components::Player>())
                return "player";
            if (e.Has<Enemy::Components::Enemy>())
                return "enemy";
            if (e.Has<Crowd::Components::CrowdUnit>())
                return "crowd";
            return e.Has<Unit::Components::Unit>() ? "unit" : "prop";
        }
    }

    void DestroyedTraceRecorder::Run()
    {
        // Leaves before any JSON is built when no trace is being written.
        if (!Engine::Trace::IsOpen())
            return;
        for (int i : *_signal)
        {
            const Ecs::Entity victim = _signal->GetEntity(i);
            const Ecs::Entity destroyer = _signal->Get1(i).Destroyer;
            nlohmann::json extra = {{"victim", KindOf(victim)}, {"level", _signal->Get2(i).Level}};
            // The destroyer may be gone already, so its components are read only while it is
            // alive; otherwise the event carries null. Both branches are wrapped as json because
            // the conditional needs one type.
            extra["destroyer"] = destroyer.IsAlive() ? nlohmann::json(KindOf(destroyer)) : nlohmann::json(nullptr);
            Engine::Trace::Event("destroyed", extra);
        }
    }

    void LevelChangedTraceRecorder::Run()
    {
        if (!Engine::Trace::IsOpen())
            return;
        for (int i : *_signal)
        {
            const Ecs::Entity unit = _signal->GetEntity(i);
            // Level and scale come from the Progression component as it stands when this system
            // runs.
            const auto& progression = _signal->Get2(i);
            Engine::Trace::Event("level_changed",
                                 {{"unit", KindOf(unit)}, {"level", progression.Level}, {"scale", progression.Scale}});
        }
    }

    void PlayerPoseTraceRecorder::Run()
    {
        if (!Engine::Trace::IsOpen() || _time->Time < _next)
            return;
        for (int i : *_player)
        {
            // A player without a transform or scene object is skipped before _next moves on, so
            // the pose is tried again next frame. With a period of 0.5 and a time of 1.7, _next
            // becomes 2.0.
            const Engine::Transform* transform = _player->Get2(i).Transform;
            if (!transform || !_player->Get2(i).SceneObject)
                continue;
            // Never behind: a long frame or a time jump gives one pose, not a burst.
            _next = (std::floor(_time->Time / _period) + 1.0) * _period;
            const glm::vec3 position = transform->Position();
            const glm::vec3 forward = transform->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            // Degrees from +z towards +x: 0 for the stick pushed up, 90 for right.
            const double heading = glm::degrees(std::atan2(forward.x, forward.z));
            // Without a joystick entity the input stays (0, 0); with several, the last one wins.
            nlohmann::json input = nlohmann::json::array({0.0, 0.0});
            for (int j : *_joystick)
                input = nlohmann::json::array({_joystick->Get1(j).Input.x, _joystick->Get1(j).Input.y});
            Engine::Trace::Event("player_pose", {{"position", {position.x, position.y, position.z}},
                                                 {"heading", heading},
                                                 {"input", input}});
            // One pose per run, even if the filter holds more players.
            return;
        }
    }
}
