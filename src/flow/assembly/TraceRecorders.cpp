// What kind of thing an entity is, as the trace names it.
#include "flow/assembly/TraceRecorders.h"

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace Modules::Vardok::Diagnostics
{
    namespace
    {
        const char* KindOf(Ecs::Entity e)
        {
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
        if (!Engine::Trace::IsOpen())
            return;
        for (int i : *_signal)
        {
            const Ecs::Entity victim = _signal->GetEntity(i);
            const Ecs::Entity destroyer = _signal->Get1(i).Destroyer;
            nlohmann::json extra = {{"victim", KindOf(victim)}, {"level", _signal->Get2(i).Level}};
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
            const auto& progression = _signal->Get2(i);
            Engine::Trace::Event("level_changed",
                                 {{"unit", KindOf(unit)}, {"level", progression.Level}, {"scale", progression.Scale}});
        }
    }
}
