// Binding scene objects to entities and the lifetime of the bound object.
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"
#include "view/hub/References.h"
#include "view/hub/ViewElement.h"

using namespace Modules::ViewHub;
using namespace Modules::Utils;

namespace
{
    struct Mark
    {
        int Order = 0;
    };

    // Writes its number into Mark, so the last one initialised wins.
    class Marker final : public ViewComponent
    {
    public:
        int Number = 0;
        // Get adds Mark when the entity lacks it, so a test need not create it before Spawn.
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool) override { world.Get<Mark>(entity).Order = Number; }
    };

    // Element is good for a single Spawn, which removes the component and leaves this reference
    // dangling. Object likewise dangles once the scene object is destroyed.
    struct ViewFixture : ::testing::Test
    {
        Engine::Scene Scene{"view"};
        Ecs::World World;
        Engine::GameObject& Object = Scene.CreateObject("prop");
        ViewElement& Element = Object.AddComponent<ViewElement>();
    };
}

// The entity reaches the object through ObjectView, and the object reaches the entity through
// EntityRef. The spawning component itself is gone afterwards.
TEST_F(ViewFixture, SpawnBindsBothWaysAndRemovesTheElement)
{
    Ecs::Entity e = World.NewEntity();
    Element.Spawn(e, World);
    EXPECT_EQ(World.ComponentCount(e), 1) << "only ObjectView with no view components";
    EXPECT_EQ(e.Get<ObjectView>().SceneObject.Get(), &Object);
    EXPECT_EQ(e.Get<ObjectView>().Transform, &Object.GetTransform());
    ASSERT_NE(Object.GetComponent<EntityRef>(), nullptr);
    EXPECT_EQ(Object.GetComponent<EntityRef>()->Entity, e);
    EXPECT_EQ(Object.GetComponent<ViewElement>(), nullptr);
}

// The list decides the order, and it may name components on child objects. Marker 1 writes first
// and marker 2 overwrites it, so Order ends as 2.
TEST_F(ViewFixture, ViewComponentsRunInListOrderLaterOverwriting)
{
    auto& first = Object.AddComponent<Marker>();
    first.Number = 1;
    auto& second = Object.CreateChild("child").AddComponent<Marker>();
    second.Number = 2;
    Element._components = {Engine::PtrOf<ViewComponent>(&first), Engine::PtrOf<ViewComponent>(&second)};
    Ecs::Entity e = World.NewEntity();
    Element.Spawn(e, World);
    EXPECT_EQ(e.Get<Mark>().Order, 2);
}

TEST_F(ViewFixture, RemovingObjectViewDestroysTheObjectButTheEntityLives)
{
    Ecs::Entity e = World.NewEntity();
    // Gives the entity a second component, so that removing ObjectView later does not take its
    // last one.
    e.Get<Mark>();
    Element.Spawn(e, World);
    // The handle is taken while the object is alive. It turns false on destruction, whereas the
    // plain reference could no longer be used to ask.
    Engine::Ptr<Engine::GameObject> object = Object.Self();
    e.Del<ObjectView>();
    EXPECT_FALSE(object);
    EXPECT_TRUE(e.IsAlive());
}

// Each check directly follows the destroying call, with no scene update in between, so destruction
// may not be deferred.
TEST_F(ViewFixture, DestroyingEntityOrWorldDestroysTheObjectInTheSameCall)
{
    Ecs::Entity e = World.NewEntity();
    Element.Spawn(e, World);
    Engine::Ptr<Engine::GameObject> object = Object.Self();
    e.Destroy();
    EXPECT_FALSE(object);

    // The first object is already destroyed, so the world case needs an object and element of its
    // own.
    Engine::GameObject& other = Scene.CreateObject("other");
    other.AddComponent<ViewElement>().Spawn(World.NewEntity(), World);
    Engine::Ptr<Engine::GameObject> otherPtr = other.Self();
    World.DestroyWorld();
    EXPECT_FALSE(otherPtr);
}

// Here the object dies before its ObjectView. Removing the component must then cope with a dead
// handle, and must not destroy the object a second time.
TEST_F(ViewFixture, ObjectDestroyedElsewhereOnlyClearsTheFields)
{
    Ecs::Entity e = World.NewEntity();
    e.Get<Mark>();
    Element.Spawn(e, World);
    Engine::Destroy(Object.Self());
    e.Del<ObjectView>();
    EXPECT_TRUE(e.IsAlive());
    EXPECT_EQ(Scene.RootCount(), 0u);
}

// Both renderers start with the same material. Each MaterialRef has to give its entity a separate
// instance, so that changing one object's material leaves the other and the shared original alone.
TEST_F(ViewFixture, TwoMaterialRefsOnOneSharedMaterialGetTwoInstances)
{
    auto shared = std::make_shared<Engine::Material>();
    Engine::GameObject& a = Scene.CreateObject("a");
    Engine::GameObject& b = Scene.CreateObject("b");
    auto& ra = a.AddComponent<Engine::MeshRenderer>(nullptr, shared);
    auto& rb = b.AddComponent<Engine::MeshRenderer>(nullptr, shared);
    auto& ma = a.AddComponent<MaterialRef>();
    ma._renderer = Engine::PtrOf(&ra);
    auto& mb = b.AddComponent<MaterialRef>();
    mb._renderer = Engine::PtrOf(&rb);
    Ecs::Entity ea = World.NewEntity();
    Ecs::Entity eb = World.NewEntity();
    // EntityInit is called directly, without a ViewElement, so the entities receive no ObjectView
    // from a spawn.
    ma.EntityInit(ea, World, true);
    mb.EntityInit(eb, World, true);
    // Checked first because a null pointer would also pass the inequality checks below.
    EXPECT_NE(ea.Get<ObjectMaterial>().Material, nullptr);
    EXPECT_NE(ea.Get<ObjectMaterial>().Material, eb.Get<ObjectMaterial>().Material);
    EXPECT_NE(ea.Get<ObjectMaterial>().Material, shared.get());
}
