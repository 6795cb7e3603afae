// Plays an animator state for a fixed time: Do enables the animator, plays `_animKey` from its
// start and switches the animator off `_endTime` seconds of game time after the last call.
// Authored fields: "_animator", "_animKey", "_endTime".
#pragma once

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/routine/Routines.h"

namespace Modules::Utils
{
    class AnimTween final : public Engine::Component
    {
    public:
        // Called by authored controls and animation events. @warning Without an animator it
        // only logs a warning.
        void Do();
        // Code-side setup of the authored fields.
        void Setup(Engine::Ptr<Engine::Animator> animator, std::string animKey, float endTime)
        {
            _animator = std::move(animator);
            _animKey = std::move(animKey);
            _endTime = endTime;
        }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_animator", _animator);
            v.Field("_animKey", _animKey);
            v.Field("_endTime", _endTime);
        }
        [[nodiscard]] const char* TypeName() const override { return "AnimTween"; }

    private:
        Engine::Routine StopLater();

        Engine::Ptr<Engine::Animator> _animator;
        std::string _animKey;
        float _endTime = 0.0f;
        Engine::RoutineHandle _stopper;
    };
}
