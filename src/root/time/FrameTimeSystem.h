// Head of the main pipeline: copies the engine clock into TimeService.
#pragma once

#include "ecs/Systems.h"
#include "root/time/TimeService.h"

namespace Modules::Utils
{
    class FrameTimeSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_time); }
        void Run() override;

    private:
        TimeService* _time = nullptr;
    };
}
