// Shrinks away every puddle that has lain for the puddle lifetime.
#pragma once

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "engine/tween/Tweens.h"
#include "gameplay/effects/Puddle.h"
#include "root/time/TimeService.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Unit::Systems
{
    // Compares each puddle's age with the wait time given at construction and, once it is reached,
    // starts a scale tween to zero. Deleting the Puddle component afterwards marks the puddle as
    // handled, so the filter no longer yields it and the tween is started once.
    class PuddleCleaner final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Puddle, ViewHub::ObjectView>>* _puddle = nullptr;
        Utils::TimeService* _time = nullptr;
        float _waitTime;

    public:
        static constexpr float ShrinkDuration = 0.2f;

        explicit PuddleCleaner(float waitTime) : _waitTime(waitTime) {}

        void Inject(Ecs::Injector& in) override { in(_puddle, _time); }

        void Run() override
        {
            for (int i : *_puddle)
            {
                // With a wait of 5, a puddle left at 10 is skipped at 14.9 and handled from 15 on.
                if (_time->Time - _puddle->Get1(i).Time < _waitTime)
                    continue;
                // The entity and its object stay until the level is cleaned up.
                const ViewHub::ObjectView& view = _puddle->Get2(i);
                if (view.SceneObject && view.Transform)
                    Engine::Tweens::Current().Scale(*view.Transform, glm::vec3(0.0f), ShrinkDuration);
                // Runs even when the view has no object or transform, so such a puddle is not
                // checked again.
                _puddle->GetEntity(i).Del<Components::Puddle>();
            }
        }
    };
}
