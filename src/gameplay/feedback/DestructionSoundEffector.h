// The sound of a destruction, heard while the victim is still whole: a prop or a crowd unit
// crushed by the player (props by their level), any enemy going down.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "gameplay/feedback/FeedbackConfig.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::Feedback::Systems
{
    class DestructionSoundEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Vardok::Components::DestroySignal>>* _signal = nullptr;
        std::shared_ptr<const Data::FeedbackConfig> _config;

    public:
        explicit DestructionSoundEffector(std::shared_ptr<const Data::FeedbackConfig> config) : _config(std::move(config)) {}

        void Inject(Ecs::Injector& in) override { in(_signal); }
        void Run() override;
    };
}
