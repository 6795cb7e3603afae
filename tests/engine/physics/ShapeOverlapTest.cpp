// Overlap geometry: each collider shape against a trigger box, with rotation, scale
// and centre offsets taken from the object's world transform.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace
{
    using namespace Engine;
    using namespace PhysicsTest;

    // Places one collider at a time against a trigger box, steps the world and compares the
    // contact count with what geometry predicts. In the table test, Build turns an OverlapCase
    // into a zone and a moving unit, and the scene is emptied after each row. Another test resizes
    // a zone between steps, and the last checks random capsule placements against
    // PointBoxDistance. The table fixes exact borderline situations, while the random test covers
    // mixed rotations.
    enum class Shape
    {
        Sphere,   // radius 0.5
        Capsule,  // radius 0.5, height 2, along Y
        Box       // size 2
    };

    // Rows fill this by position, so the order of the fields matters. Touching has no default, and
    // every row has to state it.
    struct OverlapCase
    {
        const char* Name;
        Shape Moving;
        // World position of the unit, whatever the parent's scale.
        glm::vec3 Position;
        float Yaw = 0.0f;  // degrees, of the moving collider
        float ZoneYaw = 0.0f;  // degrees, of the size-2 trigger box at the origin
        // Set on a parent object, so it reaches the collider only through the world transform.
        glm::vec3 ParentScale{1.0f};
        glm::vec3 Center{0.0f};
        bool Touching;
    };

    struct ShapeOverlapTest : PhysicsFixture
    {
        void Build(const OverlapCase& c)
        {
            GameObject& zone = Zone("zone", {0, 0, 0});
            zone.GetTransform().SetLocalEulerAngles({0, c.ZoneYaw, 0});
            GameObject& parent = scene.CreateObject("parent");
            parent.GetTransform().LocalScale = c.ParentScale;
            GameObject& unit = parent.CreateChild("unit");
            // Sets the world position after the parent's scale is in place. As a local position,
            // 1.8 under a scale of 2 would become 3.6 and the scaled sphere would miss the zone.
            unit.GetTransform().SetPosition(c.Position);
            unit.GetTransform().SetLocalEulerAngles({0, c.Yaw, 0});
            // The zone has no body of its own, and a trigger pair without any body is not
            // reported, so the unit must carry one.
            unit.AddComponent<Rigidbody>().IsKinematic = true;
            Collider* collider = nullptr;
            switch (c.Moving)
            {
            case Shape::Sphere:
                collider = &unit.AddComponent<SphereCollider>();
                break;
            case Shape::Capsule:
                collider = &unit.AddComponent<CapsuleCollider>();
                break;
            case Shape::Box:
                collider = &unit.AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(collider)->Size = glm::vec3(2.0f);
                break;
            }
            // Center belongs to the base class, so one assignment serves every shape. A new Shape
            // value needs its own case above, or the pointer is still null here.
            collider->Center = c.Center;
        }
    };

    TEST_F(ShapeOverlapTest, TouchingFollowsTheWorldShapes)
    {
        // The zone's faces are at 1, its edges reach about 1.41 when turned by 45 degrees. A
        // sphere at (1.3, 1.3) is 0.42 from the edge and touches; at (1.4, 1.4) it is 0.57 away
        // and does not. With both boxes turned, the centres are 2.83 apart along a face normal and
        // the half sizes add up to 2, so they are apart though their axis-aligned bounds overlap.
        // Turning the centre offset by 90 degrees moves the sphere from x 2.2 to 1.2, into reach.
        const OverlapCase cases[] = {
            {"sphere into a face", Shape::Sphere, {1.4f, 0, 0}, 0, 0, glm::vec3(1), {}, true},
            {"sphere clear of a face", Shape::Sphere, {1.6f, 0, 0}, 0, 0, glm::vec3(1), {}, false},
            {"sphere on an edge", Shape::Sphere, {1.3f, 1.3f, 0}, 0, 0, glm::vec3(1), {}, true},
            {"sphere past an edge", Shape::Sphere, {1.4f, 1.4f, 0}, 0, 0, glm::vec3(1), {}, false},
            {"sphere at a turned box's corner", Shape::Sphere, {1.8f, 0, 0}, 0, 45, glm::vec3(1), {}, true},
            {"sphere past a turned box's corner", Shape::Sphere, {1.95f, 0, 0}, 0, 45, glm::vec3(1), {}, false},
            {"sphere where the box's corner was", Shape::Sphere, {1.2f, 0, 1.2f}, 0, 45, glm::vec3(1), {}, false},
            {"sphere at the unturned corner", Shape::Sphere, {1.2f, 0, 1.2f}, 0, 0, glm::vec3(1), {}, true},
            {"capsule standing on top", Shape::Capsule, {0, 1.9f, 0}, 0, 0, glm::vec3(1), {}, true},
            {"capsule above the top", Shape::Capsule, {0, 2.1f, 0}, 0, 0, glm::vec3(1), {}, false},
            {"capsule beside a face", Shape::Capsule, {1.4f, 0, 0}, 0, 0, glm::vec3(1), {}, true},
            {"capsule clear of a face", Shape::Capsule, {1.6f, 0, 0}, 0, 0, glm::vec3(1), {}, false},
            {"boxes face to face", Shape::Box, {1.9f, 0, 0}, 0, 0, glm::vec3(1), {}, true},
            {"boxes apart", Shape::Box, {2.1f, 0, 0}, 0, 0, glm::vec3(1), {}, false},
            {"turned box's corner into a face", Shape::Box, {2.3f, 0, 0}, 45, 0, glm::vec3(1), {}, true},
            {"turned box's corner clear of a face", Shape::Box, {2.5f, 0, 0}, 45, 0, glm::vec3(1), {}, false},
            {"both turned, edges apart", Shape::Box, {2.0f, 0, 2.0f}, 45, 45, glm::vec3(1), {}, false},
            {"parent scale grows the sphere", Shape::Sphere, {1.8f, 0, 0}, 0, 0, glm::vec3(2), {}, true},
            {"parent scale grows the box", Shape::Box, {2.9f, 0, 0}, 0, 0, glm::vec3(2, 1, 1), {}, true},
            {"flattened parent scale shrinks the capsule", Shape::Capsule, {0, 1.4f, 0}, 0, 0, glm::vec3(1, 0.5f, 1), {}, true},
            {"flattened capsule clear of the top", Shape::Capsule, {0, 1.6f, 0}, 0, 0, glm::vec3(1, 0.5f, 1), {}, false},
            {"centre offset follows the rotation", Shape::Sphere, {2.2f, 0, 0}, 90, 0, glm::vec3(1), {0, 0, -1}, true},
            {"centre offset without rotation", Shape::Sphere, {2.2f, 0, 0}, 0, 0, glm::vec3(1), {0, 0, -1}, false},
        };
        for (const OverlapCase& c : cases)
        {
            SCOPED_TRACE(c.Name);
            Build(c);
            Step();
            EXPECT_EQ(world.ContactCount(), c.Touching ? 1u : 0u);
            // Leftover objects would add their own contacts to the next row's count.
            scene.DestroyAll();
        }
    }

    TEST_F(ShapeOverlapTest, ResizingAColliderTakesEffectAtTheNextStep)
    {
        GameObject& zone = Zone("zone", {0, 0, 0}, {1.5f, 5.0f, 1.0f});
        Unit("unit", {0, 0, 3});
        EXPECT_EQ(Step(), Journal{});
        auto* box = zone.GetComponent<BoxCollider>();
        // Centre and size change together: the box now spans z 0 to 4 and y -0.5 to 4.5, which
        // takes in the unit at z 3.
        box->Center = {0, 2, 2};
        box->Size = {1.5f, 5.0f, 4.0f};
        EXPECT_EQ(Step(), (Journal{"zone.Enter(unit)", "unit.Enter(zone)"}));
        // The box keeps its centre, so it collapses onto the plane z 2, a full unit short of the
        // unit's centre.
        box->Size = {1.5f, 5.0f, 0.0f};  // degenerate: a thin slab, far from the unit
        EXPECT_EQ(Step(), (Journal{"zone.Exit(unit)", "unit.Exit(zone)"}));
    }

    // Distance from a point to a box centred at the origin of `box`, in world units.
    float PointBoxDistance(const Transform& box, const glm::vec3& half, const glm::vec3& point)
    {
        // Undoes position and rotation but not scale, so `half` must already be in world units.
        const glm::vec3 local = glm::inverse(box.Rotation()) * (point - box.Position());
        // Axes on which the point is within the box count as 0, so a point inside has distance 0.
        // For half (1.5, 0.5, 1) and local (2, 0.2, 0) the result is 0.5.
        return glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f)));
    }

    TEST_F(ShapeOverlapTest, CapsuleTriggersAgreeWithTheExactDistance)
    {
        // Random capsules against a turned trigger box: touching must match the distance
        // from the capsule's axis to the box, except within the corner rounding.
        GameObject& zone = Zone("zone", {0, 0, 0}, {3, 1, 2});
        zone.GetTransform().SetLocalEulerAngles({20, 35, 0});
        const glm::vec3 half(1.5f, 0.5f, 1.0f);
        GameObject& unit = Unit("unit", {0, 0, 0});
        // Unit brings a sphere; it has to go, or it could make contact where the capsule does not.
        unit.DestroyComponent(*unit.GetComponent<SphereCollider>());
        auto& capsule = unit.AddComponent<CapsuleCollider>();
        capsule.Radius = 0.4f;
        capsule.Height = 2.0f;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> around(-3.0f, 3.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        int judged = 0;
        for (int i = 0; i < 1500; ++i)
        {
            Transform& t = unit.GetTransform();
            t.LocalPosition = {around(random), around(random), around(random)};
            t.SetLocalEulerAngles({angle(random), angle(random), 0});
            world.Step();
            float nearest = 1e9f;
            for (int k = 0; k <= 400; ++k)
            {
                // The axis is the segment between the cap centres: half the height minus the
                // radius, 1 - 0.4 = 0.6 each way. The 401 samples are 0.003 apart, so the nearest
                // one is off by at most 0.0015, far less than the 0.05 band skipped below.
                const glm::vec3 onAxis = t.TransformPoint({0, -0.6f + 1.2f * float(k) / 400.0f, 0});
                nearest = std::min(nearest, PointBoxDistance(zone.GetTransform(), half, onAxis));
            }
            if (std::abs(nearest - capsule.Radius) < 0.05f)
                continue;
            ++judged;
            // A capsule is every point within its radius of the axis, so it touches the box
            // exactly when the axis comes closer than the radius.
            EXPECT_EQ(world.ContactCount(), nearest < capsule.Radius ? 1u : 0u) << "placement " << i;
        }
        // Makes sure the skipped band stays a small share: more than 1300 of the 1500 placements
        // must be compared.
        EXPECT_GT(judged, 1300);
    }
}
