// Contacts turned into one-frame components on the bound entity.
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ViewElement.h"
#include "view/physics/Listeners.h"
#include "view/physics/UPhysicsProvider.h"

using namespace Modules::UPhysics;

namespace
{
    // Holds one trigger prop bound to PropEntity. Tests move units onto it, call Physics.Step() to
    // produce contacts and Pipeline.Run() to end the frame.
    struct SignalsFixture : ::testing::Test
    {
        Engine::PhysicsWorld Physics;
        Engine::Scene Scene{"physics"};
        Ecs::World World;
        Ecs::Systems Pipeline{World};
        // SetUp moves this into Pipeline, so it is null in the test bodies.
        std::unique_ptr<Ecs::Systems> EndFrame = std::make_unique<Ecs::Systems>(World, "EndFrame");
        Engine::GameObject* Prop = nullptr;
        Ecs::Entity PropEntity;

        void SetUp() override
        {
            Engine::PhysicsWorld::SetCurrent(&Physics);
            UPhysicsProvider provider;
            Pipeline.Add(provider.GetSystems(World, *EndFrame, Pipeline));
            // EndFrame goes in after the provider's group, so signals are cleared only once that
            // group has run. The move must also follow GetSystems, which still dereferences the
            // pointer.
            Pipeline.Add(std::move(EndFrame));
            Pipeline.Init();

            Prop = &Scene.CreateObject("prop");
            Prop->AddComponent<Engine::BoxCollider>().IsTrigger = true;
            auto& listener = Prop->AddComponent<TriggerListener>();
            auto& element = Prop->AddComponent<Modules::ViewHub::ViewElement>();
            // The listener is listed before Spawn, because that is when listed view components
            // receive their entity.
            element._components = {Engine::PtrOf<Modules::ViewHub::ViewComponent>(&listener)};
            PropEntity = World.NewEntity();
            element.Spawn(PropEntity, World);
        }
        // Physics is a member of the fixture, so the global pointer must not outlive it.
        void TearDown() override { Engine::PhysicsWorld::SetCurrent(nullptr); }

        // A moving unit far away; `bound` gives it an entity, `childCollider` puts its collider below.
        Engine::GameObject& MakeUnit(const char* name, bool bound, bool childCollider)
        {
            Engine::GameObject& unit = Scene.CreateObject(name);
            // Well clear of the prop, so no contact arises until MoveOnto puts the unit at the
            // origin.
            unit.GetTransform().LocalPosition = {50, 0, 0};
            unit.AddComponent<Engine::Rigidbody>().IsKinematic = true;
            Engine::GameObject& holder = childCollider ? unit.CreateChild("body") : unit;
            holder.AddComponent<Engine::SphereCollider>().Radius = 0.5f;
            if (bound)
                unit.AddComponent<Modules::ViewHub::ViewElement>().Spawn(World.NewEntity(), World);
            return unit;
        }
        void MoveOnto(Engine::GameObject& unit) { unit.GetTransform().LocalPosition = {0, 0, 0}; }
    };
}

// The touching collider sits on a child that has no entity of its own. Other must be found by
// going up to the bound parent, while Collider still names the child's collider. Moving the parent
// carries the child along.
TEST_F(SignalsFixture, ChildColliderResolvesToTheBoundParentsEntity)
{
    Engine::GameObject& unit = MakeUnit("unit", true, true);
    Physics.Step();
    MoveOnto(unit);
    Physics.Step();
    ASSERT_TRUE(PropEntity.Has<Triggered>());
    EXPECT_EQ(PropEntity.Get<Triggered>().Other, unit.GetComponent<Modules::ViewHub::EntityRef>()->Entity);
    EXPECT_EQ(&PropEntity.Get<Triggered>().Collider->Owner(), unit.GetTransform().Children()[0]->Owner().Self().Get());
}

// A toucher without an entity still raises the signal; only its Other is null, so readers must
// check it before use.
TEST_F(SignalsFixture, UnboundToucherGivesTheNullHandle)
{
    Engine::GameObject& stray = MakeUnit("stray", false, false);
    MoveOnto(stray);
    Physics.Step();
    ASSERT_TRUE(PropEntity.Has<Triggered>());
    EXPECT_TRUE(PropEntity.Get<Triggered>().Other.IsNull());
}

// The pipeline does not run between the two entries, so both land in the same frame. The entity
// holds one Triggered, and the second entry overwrites the first.
TEST_F(SignalsFixture, SeveralEntriesLeaveOneSignalWithTheLastAndItEndsWithTheFrame)
{
    Engine::GameObject& first = MakeUnit("first", true, false);
    Engine::GameObject& second = MakeUnit("second", true, false);
    MoveOnto(first);
    Physics.Step();
    MoveOnto(second);
    Physics.Step();
    ASSERT_TRUE(PropEntity.Has<Triggered>());
    EXPECT_EQ(PropEntity.Get<Triggered>().Other, second.GetComponent<Modules::ViewHub::EntityRef>()->Entity);
    // The run ends the frame and removes the signal, but ObjectView is still there and keeps the
    // entity alive.
    Pipeline.Run();
    EXPECT_FALSE(PropEntity.Has<Triggered>());
    EXPECT_TRUE(PropEntity.IsAlive()) << "the entity keeps its ObjectView";
}

// Only entering is reported; leaving the trigger adds no component.
TEST_F(SignalsFixture, ExitWritesNothing)
{
    Engine::GameObject& unit = MakeUnit("unit", true, false);
    MoveOnto(unit);
    Physics.Step();
    // Clears the signal from the entry. Without this run the final check would find that one and
    // say nothing about the exit.
    Pipeline.Run();
    unit.GetTransform().LocalPosition = {50, 0, 0};
    Physics.Step();
    EXPECT_FALSE(PropEntity.Has<Triggered>());
}
