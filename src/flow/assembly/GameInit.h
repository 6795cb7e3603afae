// The gameplay group's init system: loads the level number and enters the first state.
#pragma once

#include "ecs/Systems.h"
#include "flow/states/StateFactory.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok
{
    class GameInit final : public Ecs::IInitSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_world); }
        void Init() override
        {
            PlayerLevel::ProgressionInfo::Load();
            EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world);
        }

    private:
        Ecs::World* _world = nullptr;
    };
}
