// Ray queries: nearest hit, all hits, limits, triggers, and exactness against turned boxes.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace
{
    using namespace Engine;
    using namespace PhysicsTest;

    // Casts rays at box colliders placed straight into the scene and checks which collider each
    // hit belongs to and how far away it lies. None of these tests steps the world, so each query
    // has to pick up transforms and collider settings as they stand at that moment. Crate supplies
    // the simple targets; the tests that need a parent or a turned box build their own. The last
    // test compares the engine's answers with SlabHit, a separate calculation done in the box's
    // own frame.
    struct RaycastTest : PhysicsFixture
    {
        // Leaves the collider at its default size, which the expected distances take to be one
        // unit: a crate at z 5 shows its near face at 4.5. No Rigidbody is added, so these tests
        // also rely on rays finding colliders that have no body.
        GameObject& Crate(const std::string& name, const glm::vec3& at, bool trigger = false)
        {
            GameObject& o = scene.CreateObject(name);
            o.GetTransform().LocalPosition = at;
            o.AddComponent<BoxCollider>().IsTrigger = trigger;
            return o;
        }
    };

    TEST_F(RaycastTest, NearestColliderAlongTheRayIsHit)
    {
        Crate("far", {0, 0, 15});
        Crate("near", {0, 0, 5});
        Crate("middle", {0, 0, 10});
        Crate("aside", {3, 0, 2});
        // The direction has length 2, yet the expected distance is 4.5 world units, so the query
        // must normalise it. The crate at x 3 starts at x 2.5 and is missed although its z is the
        // smallest.
        const auto hit = world.Raycast({0, 0, 0}, {0, 0, 2});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Collider->Owner().Name(), "near");
        EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
        EXPECT_NEAR(hit->Point.z, 4.5f, 1e-3f);
        EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);

        // The crates were created far, near, middle, so the expected order can only come from
        // sorting by distance.
        const auto all = world.RaycastAll({0, 0, 0}, {0, 0, 1});
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].Collider->Owner().Name(), "near");
        EXPECT_EQ(all[1].Collider->Owner().Name(), "middle");
        EXPECT_EQ(all[2].Collider->Owner().Name(), "far");
    }

    TEST_F(RaycastTest, DistanceDirectionAndTriggersLimitTheQuery)
    {
        Crate("zone", {0, 0, 3}, true);
        Crate("wall", {0, 0, 6});
        Crate("distant", {0, 0, 5000});
        EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1})->Collider->Owner().Name(), "zone");
        // The filter is the fourth argument, so a length has to be given too; 100 still reaches
        // the wall's face at 5.5.
        EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, TriggerQuery::Ignore)->Collider->Owner().Name(), "wall");
        // The zone's near face is at 2.5, beyond the 1.5 limit.
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 1.5f));
        // A zero direction cannot be normalised; it has to give no hit. The negative length on the
        // next line must do the same.
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}));
        // A ray starting inside a collider does not hit it.
        EXPECT_EQ(world.Raycast({0, 0, 3}, {0, 0, 1})->Collider->Owner().Name(), "wall");
        // Called without a length, far from the origin: the face is at 4999.5, so the distance is
        // 4.5. The tolerance is wider because floats near 5000 are about 0.0005 apart.
        const auto endless = world.Raycast({0, 0, 4995}, {0, 0, 1});
        ASSERT_TRUE(endless);
        EXPECT_EQ(endless->Collider->Owner().Name(), "distant");
        EXPECT_NEAR(endless->Distance, 4.5f, 1e-2f);
    }

    TEST_F(RaycastTest, RaysSeeCollidersAsTheyStandWithoutAStep)
    {
        GameObject& crate = Crate("crate", {0, 0, 5});
        EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1})->Distance, 4.5f, 1e-3f);
        crate.GetTransform().LocalPosition = {0, 0, 20};
        crate.GetComponent<BoxCollider>()->Size = {3, 3, 3};
        // Both changes count: the centre is at 20 and the half size is now 1.5, giving 18.5.
        EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1})->Distance, 18.5f, 1e-3f);
        crate.SetActive(false);
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    }

    // Each thing a collider's sync reads, changed alone between two rays: the second ray
    // must see it (a sync skipped for a collider that did change would not).
    TEST_F(RaycastTest, RaysSeeEveryKindOfChangeToAColliderOrItsParents)
    {
        struct Change
        {
            const char* Name;
            // A plain function pointer, so the lambdas in the table cannot capture and get both
            // objects as arguments.
            void (*Apply)(GameObject& root, GameObject& crate);
            float Distance;  // of the second ray, or -1 for no hit
        };
        // The crate starts at world z 3 + 5 = 8 with its face at 7.5. Doubling the parent's scale
        // gives 3 + 10 - 1 = 12, since both offset and half size grow. Turning the parent by 90
        // degrees swings the crate off the z axis. Dropping the parent keeps the local position,
        // so the face is at 5 - 0.5 = 4.5.
        const Change changes[] = {
            {"the collider's object moved", [](GameObject&, GameObject& c) { c.GetTransform().LocalPosition.z += 4.0f; }, 11.5f},
            {"a parent moved", [](GameObject& r, GameObject&) { r.GetTransform().LocalPosition.z -= 3.0f; }, 4.5f},
            {"a parent grew", [](GameObject& r, GameObject&) { r.GetTransform().LocalScale = glm::vec3(2.0f); }, 12.0f},
            {"a parent turned", [](GameObject& r, GameObject&) { r.GetTransform().SetLocalEulerAngles({0, 90, 0}); }, -1.0f},
            {"the collider's size", [](GameObject&, GameObject& c) { c.GetComponent<BoxCollider>()->Size = {3, 3, 3}; }, 6.5f},
            {"the collider's centre", [](GameObject&, GameObject& c) { c.GetComponent<BoxCollider>()->Center = {0, 0, -2}; }, 5.5f},
            {"the collider became a trigger", [](GameObject&, GameObject& c) { c.GetComponent<BoxCollider>()->IsTrigger = true; }, -1.0f},
            {"the object went under another parent",
             [](GameObject&, GameObject& c) { c.GetTransform().SetParent(nullptr, false); }, 4.5f},
        };
        for (const Change& change : changes)
        {
            SCOPED_TRACE(change.Name);
            GameObject& root = scene.CreateObject("root");
            root.GetTransform().LocalPosition = {0, 0, 3};
            GameObject& crate = root.CreateChild("crate");
            crate.GetTransform().LocalPosition = {0, 0, 5};
            crate.AddComponent<BoxCollider>();
            // This first ray makes the world take in the unchanged collider, so the second one can
            // reveal stale data. Triggers are ignored so that the trigger row ends in a miss.
            const auto before = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, TriggerQuery::Ignore);
            ASSERT_TRUE(before);
            EXPECT_NEAR(before->Distance, 7.5f, 1e-3f);
            change.Apply(root, crate);
            const auto after = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, TriggerQuery::Ignore);
            if (change.Distance < 0.0f)
                EXPECT_FALSE(after);
            else
            {
                ASSERT_TRUE(after);
                EXPECT_NEAR(after->Distance, change.Distance, 1e-3f);
            }
            // The crate is destroyed by itself because one row detaches it from root; left behind,
            // it would stand in the next row's ray.
            Destroy(crate.Self());
            Destroy(root.Self());
        }
    }

    // Slab test in the box's frame: entry distance of a ray into an axis-aligned box, or -1.
    float SlabHit(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& half)
    {
        // Starting at 0 confines the test to the forward half of the ray: an origin inside the box
        // gives 0, and a box behind gives leave below 0 and so -1.
        float enter = 0.0f;
        float leave = 1e9f;
        for (int i = 0; i < 3; ++i)
        {
            // A ray parallel to this pair of faces never crosses them, so it either misses
            // outright or the axis sets no bound. This also avoids dividing by nearly zero.
            if (std::abs(dir[i]) < 1e-9f)
            {
                if (std::abs(origin[i]) > half[i])
                    return -1.0f;
                continue;
            }
            float t0 = (-half[i] - origin[i]) / dir[i];
            float t1 = (half[i] - origin[i]) / dir[i];
            // With a negative direction the far face comes first in the formula, so the two are
            // put back in order.
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // The ray is inside the box only where all three spans overlap. From z -5 along +z with
        // half size 1, the span is 4 to 6 and the result 4.
        return enter <= leave ? enter : -1.0f;
    }

    TEST_F(RaycastTest, TurnedBoxesGiveNoFalseHits)
    {
        GameObject& box = scene.CreateObject("box");
        box.GetTransform().LocalPosition = {1, 2, 3};
        box.GetTransform().SetLocalEulerAngles({30, 45, 10});
        box.AddComponent<BoxCollider>().Size = {2, 1, 3};
        const glm::vec3 half(1.0f, 0.5f, 1.5f);
        const Transform& t = box.GetTransform();

        // Rays from a shell around the box toward points scattered near it; a ray must hit
        // when it crosses the box shrunk by the corner rounding and miss when it misses the
        // whole box. Rays that only graze the rounded rim are not judged.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        int judged = 0;
        for (int i = 0; i < 3000; ++i)
        {
            // Origins lie 8 units from the centre, while the box's corners are about 1.87 away, so
            // no ray starts inside.
            const glm::vec3 origin = glm::vec3(1, 2, 3) + glm::normalize(glm::vec3(unit(random), unit(random), unit(random))) * 8.0f;
            const glm::vec3 target = glm::vec3(1, 2, 3) + glm::vec3(unit(random), unit(random), unit(random)) * 2.0f;
            const glm::vec3 dir = glm::normalize(target - origin);
            const glm::vec3 localOrigin = t.InverseTransformPoint(origin);
            // A direction is only rotated, not moved. The box has no scale, so lengths in its
            // frame equal world lengths and SlabHit's result compares directly with the hit
            // distance.
            const glm::vec3 localDir = glm::inverse(t.Rotation()) * dir;
            const float outer = SlabHit(localOrigin, localDir, half + 0.01f);
            const float inner = SlabHit(localOrigin, localDir, half - 0.05f);
            const auto hit = world.Raycast(origin, dir);
            if (outer < 0.0f)
            {
                ++judged;
                EXPECT_FALSE(hit) << "false hit on ray " << i;
            }
            else if (inner >= 0.0f)
            {
                ++judged;
                ASSERT_TRUE(hit) << "missed ray " << i;
                // The real surface lies between the grown and the shrunk box, so the hit distance
                // must fall between their entry distances.
                EXPECT_GE(hit->Distance, outer - 1e-3f);
                EXPECT_LE(hit->Distance, inner + 1e-3f);
            }
        }
        // Keeps the test from passing with most rays skipped: fewer than 300 of the 3000 may graze
        // the rim.
        EXPECT_GT(judged, 2700);
    }
}
