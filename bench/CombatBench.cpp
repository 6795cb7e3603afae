// Strike resolution and the touch rule on a crowded level: one striker with 60 things in its
// zone, and 400 props touched in the same frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "ecs/Ecs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/states/GameStates.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/weapon/DestroyOnTouchProcessing.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "view/hub/EntityRef.h"
#include "view/physics/PhysicsSignals.h"

namespace
{
    namespace V = Modules::Vardok;
    using V::Progression::Components::Progression;

    // Both benchmarks build the same level, inject one system into its world and call Run by hand.
    // Each pass puts on the component the system is to answer, runs it, then strips DestroySignal
    // from the props so that the next pass begins with none. That preparation and clearing happen
    // inside the timed loop and are part of the figure.
    constexpr int ZoneCount = 60;
    constexpr int TouchCount = 400;

    struct Level
    {
        Level()
        {
            world.NewEntity().Get<Modules::EventGroup::GamePlayState>();
            striker = world.NewEntity();
            striker.Get<Progression>().Level = 4;
            striker.Get<V::Unit::Components::Unit>();
            // The list is held through a shared pointer, so it has to exist before the loop below
            // pushes into it.
            striker.Get<V::Weapon::Components::EntityInRange>().Refs = std::make_shared<V::Weapon::Components::EntityInRange::RefList>();
            for (int i = 0; i < TouchCount; ++i)
            {
                const Ecs::Entity prop = world.NewEntity();
                // Levels run from 0 to 7. Among the 60 props in the zone, 32 are below the
                // striker's level 4, 7 equal it and 21 are above.
                prop.Get<Progression>().Level = i % 8;
                prop.Get<V::Components::DestructibleTag>();
                auto& ref = scene.CreateObject("prop").AddComponent<Modules::ViewHub::EntityRef>();
                ref.Entity = prop;
                if (i < ZoneCount)
                    striker.Get<V::Weapon::Components::EntityInRange>().Refs->push_back(Engine::PtrOf(&ref));
                props.push_back(prop);
            }
        }

        // Members are destroyed in reverse order, so the world, whose zone list points at
        // EntityRef components, goes before the scene that made them.
        Engine::Scene scene{"bench"};
        Ecs::World world;
        Ecs::Entity striker;
        std::vector<Ecs::Entity> props;
    };

    void ResolvingAStrike(benchmark::State& state)
    {
        Level level;
        V::Weapon::Systems::WeaponAttackedProcessing system;
        Ecs::Injector in(level.world, {});
        system.Inject(in);
        for (auto _ : state)
        {
            level.striker.Get<V::Weapon::Components::AttackedTag>();
            system.Run();
            // Covers all 400 props, not just the 60 in the zone.
            for (Ecs::Entity prop : level.props)
                prop.Del<V::Components::DestroySignal>();
        }
    }
    BENCHMARK(ResolvingAStrike)->Unit(benchmark::kMicrosecond);

    void TouchingFourHundredProps(benchmark::State& state)
    {
        Level level;
        V::Weapon::Systems::DestroyOnTouchProcessing system;
        Ecs::Injector in(level.world, {});
        system.Inject(in);
        for (auto _ : state)
        {
            for (Ecs::Entity prop : level.props)
                prop.Get<Modules::UPhysics::Triggered>().Other = level.striker;
            system.Run();
            for (Ecs::Entity prop : level.props)
            {
                // Removing the touch as well makes every pass add it afresh to all 400 props.
                prop.Del<Modules::UPhysics::Triggered>();
                prop.Del<V::Components::DestroySignal>();
            }
        }
    }
    BENCHMARK(TouchingFourHundredProps)->Unit(benchmark::kMicrosecond);
}
