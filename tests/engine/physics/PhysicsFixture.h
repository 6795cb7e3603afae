// Shared set-up for collision tests: a world made current, a scene, and listener
// components that write the hooks they receive into a journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace PhysicsTest
{
    using Journal = std::vector<std::string>;

    // Writes "<own object>.<hook>(<other collider's object>)".
    struct Listener : Engine::Component, Engine::CollisionReceiver
    {
        // Keeps a pointer to the caller's journal, which must outlive the listener. Several
        // listeners share one journal, so it also records the order of hooks between objects.
        explicit Listener(Journal& journal) : Log(&journal) {}
        Journal* Log;
        // Empty unless a test sets it; calling an empty std::function throws, hence the check
        // before the call.
        std::function<void(Engine::Collider&)> OnEnter;  // runs inside OnTriggerEnter

        void OnTriggerEnter(Engine::Collider& other) override
        {
            // Written before the callback runs, so the entry precedes whatever the callback adds
            // to the journal.
            Log->push_back(Owner().Name() + ".Enter(" + other.Owner().Name() + ")");
            if (OnEnter)
                OnEnter(other);
        }
        void OnTriggerExit(Engine::Collider& other) override
        {
            Log->push_back(Owner().Name() + ".Exit(" + other.Owner().Name() + ")");
        }
        void OnCollisionEnter(const Engine::Collision& c) override
        {
            // Uses the record's Object, not the owner of its collider: for a collider on a child
            // these differ, and the body's object is the one named.
            Log->push_back(Owner().Name() + ".CollisionEnter(" + c.Object->Name() + ")");
            // A copy, so tests can look at the contacts after the step has returned. CollisionExit
            // leaves it alone, so it keeps describing the latest enter.
            Last = c;
        }
        void OnCollisionExit(const Engine::Collision& c) override
        {
            Log->push_back(Owner().Name() + ".CollisionExit(" + c.Object->Name() + ")");
        }
        Engine::Collision Last;
    };

    struct PhysicsFixture : ::testing::Test
    {
        // Declaration order matters: members are destroyed in reverse, so the scene goes before
        // the journal and the world its components use.
        Engine::PhysicsWorld world;
        Journal journal;
        Engine::Scene scene{"physics"};

        PhysicsFixture() { Engine::PhysicsWorld::SetCurrent(&world); }
        ~PhysicsFixture() override
        {
            // Runs while the world is still current and alive, so the components are gone before
            // the current pointer is cleared.
            scene.DestroyAll();
            Engine::PhysicsWorld::SetCurrent(nullptr);
        }

        // A moving object: kinematic body, unit sphere collider, listener.
        Engine::GameObject& Unit(const std::string& name, const glm::vec3& at)
        {
            Engine::GameObject& o = scene.CreateObject(name);
            o.GetTransform().LocalPosition = at;
            // Kinematic, so the unit moves where a test puts its transform and is not driven by
            // forces.
            o.AddComponent<Engine::Rigidbody>().IsKinematic = true;
            o.AddComponent<Engine::SphereCollider>();
            o.AddComponent<Listener>(journal);
            return o;
        }

        // A static trigger box with a listener.
        Engine::GameObject& Zone(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(2.0f))
        {
            Engine::GameObject& o = scene.CreateObject(name);
            o.GetTransform().LocalPosition = at;
            auto& box = o.AddComponent<Engine::BoxCollider>();
            box.Size = size;
            // Trigger overlaps are journalled as Enter and Exit, solid contacts as CollisionEnter
            // and CollisionExit.
            box.IsTrigger = true;
            o.AddComponent<Listener>(journal);
            return o;
        }

        // Steps once and returns the hooks delivered by that step.
        Journal Step()
        {
            // Cleared first, so hooks from earlier steps, or from changes made between steps, do
            // not show up in the result.
            journal.clear();
            world.Step();
            return journal;
        }
    };
}
