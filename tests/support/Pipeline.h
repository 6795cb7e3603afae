// A hand-built main pipeline for system tests: a time record, the systems under test,
// then an end-frame group. Step() plays one frame with the given delta.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "root/time/TimeService.h"

namespace TestSupport
{
    class Pipeline
    {
    public:
        Pipeline() : Systems(World), _endFrame(std::make_unique<Ecs::Systems>(World, "EndFrame")) {}

        template <typename T, typename... Args>
        T& Add(Args&&... args)
        {
            return Systems.Add<T>(std::forward<Args>(args)...);
        }
        template <typename T>
        Pipeline& OneFrame()
        {
            _endFrame->OneFrame<T>();
            return *this;
        }
        void Init()
        {
            Systems.Add(std::move(_endFrame));
            Systems.Inject(Time);
            Systems.Init();
        }
        void Step(float dt = 1.0f / 60.0f)
        {
            Time.Time += Time.DeltaTime;
            Time.DeltaTime = dt;
            Systems.Run();
        }

        Ecs::World World;
        Modules::Utils::TimeService Time;
        Ecs::Systems Systems;

    private:
        std::unique_ptr<Ecs::Systems> _endFrame;
    };
}
