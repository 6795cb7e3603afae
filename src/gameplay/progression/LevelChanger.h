// Turns a unit kind's points into its level, progress and scale, and announces a change.
#pragma once

#include <memory>
#include <type_traits>

#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionConfig.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::Progression::Systems
{
    // T is the unit kind marker (Player or Enemy); one instance per kind, with its table.
    template <typename T>
    class LevelChanger final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<T, Components::RecalculateLevelSignal, Components::Progression>>* _signal = nullptr;
        std::shared_ptr<Data::ProgressionConfig> _progressionConfig;
        const Data::Progression* _progression = nullptr;
        const Data::Progression* _nextProgression = nullptr;

    public:
        static constexpr float ScaleDuration = 0.2f;

        // @warning A missing table is logged and the system then changes nothing.
        explicit LevelChanger(std::shared_ptr<Data::ProgressionConfig> progressionConfig)
            : _progressionConfig(std::move(progressionConfig))
        {
            if (!_progressionConfig)
                Engine::Log::Error(std::string("LevelChanger<") + KindName() + ">: no ProgressionConfig given; levels stay as they are");
        }

        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            if (!_progressionConfig)
                return;
            for (int i : *_signal)
            {
                auto& p = _signal->Get3(i);
                _progression = &_progressionConfig->GetProgressionByPoints(p.Points);
                if (_progression->Level() != p.Level)
                {
                    if (p.Visual)
                        Engine::Tweens::Current().Scale(p.Visual->GetTransform(), _progression->Scale, ScaleDuration);
                    p.Level = _progression->Level();
                    p.Scale = _progression->Scale;
                    _signal->GetEntity(i).template Get<Components::LevelChangedSignal>();
                }
                // Past the last level this is the table's first row (the lookup's fallback).
                _nextProgression = &_progressionConfig->GetProgressionByLevel(_progression->Level() + 1);
                p.Progress = (p.Points - _progression->GetThisLevelPoints) /
                             (_nextProgression->GetThisLevelPoints - _progression->GetThisLevelPoints);
            }
        }

    private:
        static constexpr const char* KindName()
        {
            if constexpr (std::is_same_v<T, Player::Components::Player>)
                return "player";
            else if constexpr (std::is_same_v<T, Enemy::Components::Enemy>)
                return "enemy";
            else
                return "unit";
        }
    };
}
