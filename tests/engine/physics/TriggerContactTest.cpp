// Trigger enter and exit: who receives them, which pairs count, and what happens when
// colliders go away or hooks change the scene mid-delivery.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace
{
    using namespace Engine;
    using namespace PhysicsTest;

    // Moves, removes and reconfigures colliders between steps and compares what the listeners
    // heard with an expected journal. Step returns only the entries made during that step, so an
    // empty Journal means that nothing was delivered. Entries are compared in exact order, which
    // makes delivery order part of what is tested: which side of a pair hears first, and exits
    // before enters. Several tests install an OnEnter hook that alters the scene during delivery,
    // then check which of the remaining entries still arrive.
    struct TriggerContactTest : PhysicsFixture
    {
    };

    TEST_F(TriggerContactTest, EnterAndExitReachBothObjectsOnceEach)
    {
        Zone("zone", {0, 0, 0});
        GameObject& unit = Unit("unit", {5, 0, 0});
        EXPECT_EQ(Step(), Journal{});

        unit.GetTransform().LocalPosition = {0.5f, 0, 0};
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
        // Moving while still overlapping is not news: the contact stays in the count but no hook
        // runs.
        unit.GetTransform().LocalPosition = {-0.5f, 0, 0};
        EXPECT_EQ(Step(), Journal{});
        EXPECT_EQ(world.ContactCount(), 1u);

        unit.GetTransform().LocalPosition = {3, 0, 0};
        EXPECT_EQ(Step(), (Journal{"zone.Exit(unit)", "unit.Exit(zone)"}));
        EXPECT_EQ(world.ContactCount(), 0u);
    }

    // None means the object gets no Rigidbody at all, which is different from a kinematic one.
    enum class Body
    {
        None,
        Kinematic,
        Dynamic
    };

    struct PairCase
    {
        const char* Name;
        bool TriggerA;
        Body BodyA;
        bool TriggerB;
        Body BodyB;
        // Empty when the pair must not be reported.
        Journal Expected;
    };

    // Two rules cover the rows: a pair with a trigger needs a body on at least one side, of either
    // kind, and a pair without a trigger needs a dynamic body. If both apply, the trigger wins, so
    // a dynamic trigger against a dynamic solid gives Enter and not CollisionEnter.
    TEST_F(TriggerContactTest, OnlyPairsWithATriggerOrADynamicBodyAreReported)
    {
        const Journal trigger{"a.Enter(b)", "b.Enter(a)"};
        const Journal collision{"a.CollisionEnter(b)", "b.CollisionEnter(a)"};
        const PairCase cases[] = {
            {"static trigger, static solid", true, Body::None, false, Body::None, {}},
            {"static trigger, static trigger", true, Body::None, true, Body::None, {}},
            {"kinematic solid, static trigger", false, Body::Kinematic, true, Body::None, trigger},
            {"kinematic trigger, static solid", true, Body::Kinematic, false, Body::None, trigger},
            {"kinematic trigger, kinematic trigger", true, Body::Kinematic, true, Body::Kinematic, trigger},
            {"dynamic trigger, dynamic solid", true, Body::Dynamic, false, Body::Dynamic, trigger},
            {"kinematic solid, static solid", false, Body::Kinematic, false, Body::None, {}},
            {"kinematic solid, kinematic solid", false, Body::Kinematic, false, Body::Kinematic, {}},
            {"dynamic solid, static solid", false, Body::Dynamic, false, Body::None, collision},
            {"static solid, dynamic solid", false, Body::None, false, Body::Dynamic, collision},
            {"dynamic solid, kinematic solid", false, Body::Dynamic, false, Body::Kinematic, collision},
        };
        for (const PairCase& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // Builds one side of the pair. The boxes sit 0.5 apart and overlap in every row, so
            // only triggers and bodies decide the outcome.
            auto make = [&](const char* name, bool isTrigger, Body body, float x) {
                GameObject& o = scene.CreateObject(name);
                o.GetTransform().LocalPosition = {x, 0, 0};
                if (body != Body::None)
                    o.AddComponent<Rigidbody>().IsKinematic = body == Body::Kinematic;
                o.AddComponent<BoxCollider>().IsTrigger = isTrigger;
                o.AddComponent<Listener>(journal);
            };
            make("a", c.TriggerA, c.BodyA, 0.0f);
            make("b", c.TriggerB, c.BodyB, 0.5f);
            EXPECT_EQ(Step(), c.Expected);
            // Both names are used again by the next row, so the old pair has to be gone before its
            // step.
            scene.DestroyAll();
        }
    }

    TEST_F(TriggerContactTest, CollidersOfOneIgnoreGroupNeverMeetEachOther)
    {
        // Three moving triggers on one spot: a and b share group 1, c is in group 2.
        auto make = [&](const char* name, int group) -> Collider& {
            GameObject& o = Unit(name, {0, 0, 0});
            Collider& collider = *o.GetComponent<SphereCollider>();
            collider.IsTrigger = true;
            collider.IgnoreGroup = group;
            return collider;
        };
        Collider& a = make("a", 1);
        make("b", 1);
        make("c", 2);
        // All three overlap, but the pair a and b is absent because of their shared group.
        EXPECT_EQ(Step(), (Journal{"a.Enter(c)", "c.Enter(a)", "b.Enter(c)", "c.Enter(b)"}));
        EXPECT_EQ(world.ContactCount(), 2u);

        // Leaving the group re-files the collider: it meets b; joining c's parts it from c.
        a.IgnoreGroup = 0;
        // Group 0 shares nothing with anyone. The contact between a and c carries on through the
        // change without an exit or a second enter.
        EXPECT_EQ(Step(), (Journal{"a.Enter(b)", "b.Enter(a)"}));
        a.IgnoreGroup = 2;
        EXPECT_EQ(Step(), (Journal{"a.Exit(c)", "c.Exit(a)"}));
        // What remains is a with b and b with c.
        EXPECT_EQ(world.ContactCount(), 2u);
    }

    TEST_F(TriggerContactTest, SeveralCollidersEnteringOneTriggerEachReport)
    {
        Zone("zone", {0, 0, 0}, {4, 4, 4});
        GameObject& a = Unit("a", {10, 0, 0});
        GameObject& b = Unit("b", {0, 0, 10});
        GameObject& c = Unit("c", {-10, 0, 0});
        // Lets the world see everyone apart first, so the next step handles three arrivals at
        // once.
        Step();
        a.GetTransform().LocalPosition = {1, 0, 0};
        b.GetTransform().LocalPosition = {0, 0, 1};
        c.GetTransform().LocalPosition = {-1, 0, 0};
        // Both sides of a pair are told before the next pair starts. The zone, created first,
        // leads each pair, and the pairs follow the order in which a, b and c were created, not
        // their positions.
        EXPECT_EQ(Step(), (Journal{"zone.Enter(a)", "a.Enter(zone)", "zone.Enter(b)", "b.Enter(zone)", "zone.Enter(c)",
                                   "c.Enter(zone)"}));
        b.GetTransform().LocalPosition = {0, 0, 10};
        // The two units that stay inside produce nothing.
        EXPECT_EQ(Step(), (Journal{"zone.Exit(b)", "b.Exit(zone)"}));
    }

    TEST_F(TriggerContactTest, LeavingOneTriggerForAnotherExitsFirst)
    {
        // The zones are 3 apart and 2 wide, so the unit goes from one to the other in a single
        // step and both changes fall into the same delivery.
        Zone("left", {-1.5f, 0, 0});
        Zone("right", {1.5f, 0, 0});
        GameObject& unit = Unit("unit", {-1.5f, 0, 0});
        Step();
        unit.GetTransform().LocalPosition = {1.5f, 0, 0};
        // All exits come before any enter, although both belong to the same unit.
        EXPECT_EQ(Step(), (Journal{"left.Exit(unit)", "unit.Exit(left)", "right.Enter(unit)", "unit.Enter(right)"}));
    }

    // Holds no data; it exists so that a lookup through the parents has something to find.
    struct Marker : Component
    {
    };

    TEST_F(TriggerContactTest, ChildColliderReportsToItsObjectAndItsBodysObject)
    {
        GameObject& unit = scene.CreateObject("unit");
        unit.AddComponent<Rigidbody>().IsKinematic = true;
        unit.AddComponent<Marker>();
        unit.AddComponent<SphereCollider>();  // the body's own collider overlaps its zone: no pair
        unit.AddComponent<Listener>(journal);
        // Has no Rigidbody of its own, so its collider belongs to the body on unit.
        GameObject& fov = unit.CreateChild("fov");
        fov.GetTransform().LocalPosition = {0, 0, 1};
        auto& box = fov.AddComponent<BoxCollider>();
        box.IsTrigger = true;
        fov.AddComponent<Listener>(journal);

        GameObject& prop = Zone("prop", {0, 0, 10});
        const Marker* resolved = nullptr;
        Rigidbody* body = nullptr;
        // Saves what a receiver can work out from the collider it is handed, for the checks after
        // the step.
        prop.GetComponent<Listener>()->OnEnter = [&](Collider& other) {
            resolved = other.Owner().GetComponentInParent<Marker>();
            body = other.AttachedRigidbody();
        };
        EXPECT_EQ(Step(), Journal{});

        prop.GetTransform().LocalPosition = {0, 0, 2.5f};  // reaches the zone only
        // One overlap gives three entries. The collider's own object and the object holding the
        // body both hear of it, while prop is told once and is given the child's collider.
        EXPECT_EQ(Step(), (Journal{"fov.Enter(prop)", "unit.Enter(prop)", "prop.Enter(fov)"}));
        EXPECT_EQ(resolved, unit.GetComponent<Marker>());
        EXPECT_EQ(body, unit.GetComponent<Rigidbody>());
        EXPECT_EQ(box.AttachedRigidbody(), unit.GetComponent<Rigidbody>());
    }

    // Five ways for a collider to leave the world, all expected to look the same to whoever it was
    // touching.
    enum class GoAway
    {
        DestroyObject,
        DeactivateObject,
        DeactivateParent,
        DisableCollider,
        DestroyCollider
    };

    // Applies one of the ways to an object that must have a collider.
    void Remove(GameObject& o, GoAway how)
    {
        switch (how)
        {
        case GoAway::DestroyObject:
            Destroy(o.Self());
            break;
        case GoAway::DeactivateObject:
            o.SetActive(false);
            break;
        case GoAway::DeactivateParent:
            // Needs an object with a parent; without one there is nothing to switch off.
            o.GetTransform().Parent()->Owner().SetActive(false);
            break;
        case GoAway::DisableCollider:
            // Looks the collider up by its base class, so this works for any shape.
            o.GetComponent<Collider>()->SetEnabled(false);
            break;
        case GoAway::DestroyCollider:
            o.DestroyComponent(*o.GetComponent<Collider>());
            break;
        }
    }

    TEST_F(TriggerContactTest, ColliderGoingAwayInsideATriggerSendsNoExit)
    {
        const GoAway ways[] = {GoAway::DestroyObject, GoAway::DeactivateObject, GoAway::DeactivateParent,
                               GoAway::DisableCollider, GoAway::DestroyCollider};
        for (GoAway how : ways)
        {
            SCOPED_TRACE(static_cast<int>(how));
            GameObject& zone = Zone("zone", {0, 0, 0});
            // Exists only to give unit a parent for the DeactivateParent case.
            GameObject& holder = scene.CreateObject("holder");
            GameObject& unit = holder.CreateChild("unit");
            unit.AddComponent<Rigidbody>().IsKinematic = true;
            unit.AddComponent<SphereCollider>();
            unit.AddComponent<Listener>(journal);
            // Both enters must have arrived; without a contact, a missing exit would prove
            // nothing.
            ASSERT_EQ(Step().size(), 2u);

            Remove(unit, how);
            EXPECT_EQ(Step(), Journal{});
            EXPECT_EQ(world.ContactCount(), 0u);
            // Only the zone is left: a disabled or inactive collider drops out of the count just
            // as a destroyed one does.
            EXPECT_EQ(world.ColliderCount(), 1u);
            // The one left behind leaves no exit either when it moves off.
            zone.GetTransform().LocalPosition = {20, 0, 0};
            EXPECT_EQ(Step(), Journal{});
            scene.DestroyAll();
        }
    }

    TEST_F(TriggerContactTest, ComingBackWhileOverlappingEntersAgain)
    {
        Zone("zone", {0, 0, 0});
        GameObject& unit = Unit("unit", {0, 0, 0});
        Step();
        unit.SetActive(false);
        // The world steps while the unit is away, so its return is seen as a fresh arrival.
        Step();
        unit.SetActive(true);
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
        // Off and on again with no step between. The enter that follows shows that disabling ends
        // the contact even if no step ever sees the collider disabled.
        unit.GetComponent<Collider>()->SetEnabled(false);
        unit.GetComponent<Collider>()->SetEnabled(true);
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
    }

    TEST_F(TriggerContactTest, DisabledComponentsGetNothingButTheirNeighboursDo)
    {
        GameObject& zone = Zone("zone", {0, 0, 0});
        zone.GetComponent<Listener>()->SetEnabled(false);
        // A second listener on the same object. One zone.Enter entry, not two, shows that the
        // disabled one was passed over without silencing its neighbour.
        zone.AddComponent<Listener>(journal);
        Unit("unit", {0, 0, 0});
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
    }

    TEST_F(TriggerContactTest, HookDestroyingTheOtherObjectStopsItsDelivery)
    {
        GameObject& zone = Zone("zone", {0, 0, 0}, {4, 4, 4});
        GameObject& first = Unit("first", {20, 0, 0});
        GameObject& second = Unit("second", {-20, 0, 0});
        Step();
        // Runs while the pair with first is being delivered, before first itself has been told.
        zone.GetComponent<Listener>()->OnEnter = [](Collider& other) {
            if (other.Owner().Name() == "first")
                Destroy(other.Owner().Self());
        };
        first.GetTransform().LocalPosition = {1, 0, 0};
        second.GetTransform().LocalPosition = {-1, 0, 0};
        // first.Enter(zone) is missing because its receiver is gone, but the pair with second is
        // delivered in full.
        EXPECT_EQ(Step(), (Journal{"zone.Enter(first)", "zone.Enter(second)", "second.Enter(zone)"}));
        // The destroyed object leaves no exit behind, and the surviving contact is not repeated.
        EXPECT_EQ(Step(), Journal{});
    }

    TEST_F(TriggerContactTest, HookDestroyingItsOwnObjectLetsOtherPairsThrough)
    {
        GameObject& zone = Zone("zone", {0, 0, 0}, {4, 4, 4});
        Zone("other", {0, 0, 0}, {4, 4, 4});
        // The hook captures by reference, so it destroys the very object it runs on.
        zone.GetComponent<Listener>()->OnEnter = [&](Collider&) { Destroy(zone.Self()); };
        zone.AddComponent<Listener>(journal);  // after the destroying one: never called
        Unit("unit", {0, 0, 0});
        // The first pair ends after one entry: neither zone's second listener nor the unit hears
        // more of it. The pair with the other zone is untouched.
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "other.Enter(unit)", "unit.Enter(other)"}));
    }

    TEST_F(TriggerContactTest, ColliderAddedByAHookReportsFromTheNextStep)
    {
        GameObject& zone = Zone("zone", {0, 0, 0}, {4, 4, 4});
        zone.GetComponent<Listener>()->OnEnter = [&](Collider& other) {
            // The spawned object enters the zone as well and runs this hook again; without the
            // check each arrival would spawn another.
            if (other.Owner().Name() != "unit")
                return;
            GameObject& spawned = scene.CreateObject("spawned");
            spawned.AddComponent<Rigidbody>().IsKinematic = true;
            spawned.AddComponent<SphereCollider>();
        };
        Unit("unit", {0, 0, 0});
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
        // The spawned object sits at the origin, inside the zone, but was not part of the step
        // that created it. It has no Listener, so only the zone's side shows up.
        EXPECT_EQ(Step(), (Journal{"zone.Enter(spawned)"}));
    }

    TEST_F(TriggerContactTest, StepFromInsideAHookIsRefused)
    {
        // Has to exist before the step for the logged error to be captured.
        ScopedLogCapture log;
        GameObject& zone = Zone("zone", {0, 0, 0});
        // Asks for a new step while the outer one is still delivering.
        zone.GetComponent<Listener>()->OnEnter = [&](Collider&) { world.Step(); };
        Unit("unit", {0, 0, 0});
        // The refused call does not disturb the outer delivery: unit still gets its entry after
        // the hook returns.
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "PhysicsWorld::Step"));
    }

    TEST_F(TriggerContactTest, BodyAddedOrRemovedChangesWhatIsReported)
    {
        Zone("zone", {0, 0, 0});
        GameObject& crate = scene.CreateObject("crate");
        crate.AddComponent<SphereCollider>();
        crate.AddComponent<Listener>(journal);
        EXPECT_EQ(Step(), Journal{});

        // Nothing moves; the body alone makes the existing overlap count, so an enter follows.
        Rigidbody& body = crate.AddComponent<Rigidbody>();
        EXPECT_EQ(Step(), (Journal{"zone.Enter(crate)", "crate.Enter(zone)"}));
        // Without a body the pair no longer counts: it parts like a pair that moved apart.
        crate.DestroyComponent(body);
        // Both objects and colliders are still there, so exits are sent, unlike when a collider
        // goes away.
        EXPECT_EQ(Step(), (Journal{"zone.Exit(crate)", "crate.Exit(zone)"}));
    }

    TEST_F(TriggerContactTest, CollidersOutliveTheirWorldSafely)
    {
        GameObject* unit = nullptr;
        const PhysicsWorld* gone = nullptr;
        {
            PhysicsWorld local;
            // Must come before Unit, so that its collider joins the local world and not the
            // fixture's.
            PhysicsWorld::SetCurrent(&local);
            unit = &Unit("unit", {0, 0, 0});
            EXPECT_EQ(unit->GetComponent<Collider>()->World(), &local);
            // Kept only to compare addresses; the world it points to is gone when it is used.
            gone = &local;
        }
        // A destroyed world must no longer be the current one.
        EXPECT_NE(&PhysicsWorld::Current(), gone);
        // The collider's link to its world has to be cleared when that world ends, since the
        // collider lives on.
        EXPECT_EQ(unit->GetComponent<Collider>()->World(), nullptr);
        // Destroying the unit now runs its teardown with no world to leave.
        Destroy(unit->Self());
        // Makes the fixture's world current again; its count then shows that the orphaned collider
        // never joined it.
        PhysicsWorld::SetCurrent(&world);
        EXPECT_EQ(world.ColliderCount(), 0u);
    }
}
