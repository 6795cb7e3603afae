// Transform maths: world and local round trips, Euler angles, look rotation, re-parenting.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;

    // Compares axis by axis with an absolute tolerance, so a failure names the component that is
    // off.
    void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    // Rotations are equal up to sign.
    void ExpectSameRotation(const glm::quat& a, const glm::quat& b)
    {
        // For unit quaternions the absolute dot product is the cosine of half the angle between
        // them, so q and -q both give 1. The tolerance of 1e-4 lets through a difference of about
        // 1.6 degrees.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
    }

    struct TransformTest : ::testing::Test
    {
        // Members are initialised in declaration order and the references below are bound through
        // the scene, so it has to stay first.
        Scene scene{"test"};
        GameObject& parent = scene.CreateObject("parent");
        GameObject& child = parent.CreateChild("child");
        Transform& p = parent.GetTransform();
        Transform& c = child.GetTransform();

        void SetUp() override
        {
            // The parent gets a rotation about all three axes and a different scale per axis, so a
            // wrong order of translation, rotation and scale shows up in the child's world pose.
            p.LocalPosition = {1, 2, 3};
            p.SetLocalEulerAngles({10, 40, 25});
            p.LocalScale = {2, 3, 0.5f};
            c.LocalPosition = {-1, 0.5f, 4};
            c.SetLocalEulerAngles({0, 90, 0});
        }
    };

    TEST(EulerTest, YawTurnsForwardTowardPlusXAndPitchTowardDown)
    {
        ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
        ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
        ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    }

    TEST(EulerTest, AnglesRoundTripThroughQuaternions)
    {
        const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {80, 200, 10}, {300, 10, 350}, {0, 359, 0}, {45, 0, 180}};
        for (const glm::vec3& angles : cases)
        {
            SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
            const glm::quat q = EulerToQuat(angles);
            const glm::vec3 back = QuatToEuler(q);
            // Different angle triples can describe one rotation, so the results are compared as
            // rotations. The angles themselves only have to be non-negative here.
            ExpectSameRotation(EulerToQuat(back), q);
            for (int i = 0; i < 3; ++i)
                EXPECT_GE(back[i], 0.0f);
        }
        ExpectNear(QuatToEuler(EulerToQuat({30, 45, 60})), {30, 45, 60});
        // A negative angle comes back wrapped into the positive range: -30 + 360 = 330.
        ExpectNear(QuatToEuler(EulerToQuat({-30, 0, 0})), {330, 0, 0});
    }

    TEST(EulerTest, StraightUpOrDownPitchStillRoundTrips)
    {
        // At a pitch of 90 or 270 degrees yaw and roll turn about the same axis, so the original
        // split between them cannot be recovered. Only the resulting rotation is compared.
        for (const glm::vec3 angles : {glm::vec3(90, 30, 0), glm::vec3(270, 120, 0), glm::vec3(90, 0, 40)})
            ExpectSameRotation(EulerToQuat(QuatToEuler(EulerToQuat(angles))), EulerToQuat(angles));
    }

    TEST(LookRotationTest, ForwardAndUpMatchTheRequest)
    {
        const glm::vec3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, -1}, {0.3f, -0.8f, 0.2f}};
        for (const glm::vec3& f : forwards)
        {
            const glm::quat q = LookRotation(f);
            // Two of the directions are not unit length, for example {-1, 0, -1}, so the expected
            // forward is normalised first.
            ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(f));
            const glm::vec3 up = q * glm::vec3(0, 1, 0);
            // Up must lean toward world up and stay perpendicular to forward, which rules out an
            // upside-down result.
            EXPECT_GT(up.y, 0.0f);
            EXPECT_NEAR(glm::dot(up, glm::normalize(f)), 0.0f, 1e-5f);
        }
    }

    TEST(LookRotationTest, DegenerateInputsGiveValidRotations)
    {
        // A zero direction gives the identity; glm's quaternion constructor takes w first.
        ExpectSameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
        // A direction parallel to world up leaves the right axis undetermined. The expected choice
        // is to keep +X as right, which puts the object's up at -Z.
        const glm::quat up = LookRotation({0, 2, 0});
        ExpectNear(up * glm::vec3(0, 0, 1), {0, 1, 0});
        ExpectNear(up * glm::vec3(1, 0, 0), {1, 0, 0});
    }

    TEST_F(TransformTest, WorldPoseComposesTheParentChain)
    {
        // The w of 1 makes the matrix apply its translation as well; a 0 would only rotate and
        // scale the offset.
        const glm::vec3 expected = glm::vec3(p.LocalToWorldMatrix() * glm::vec4(c.LocalPosition, 1.0f));
        ExpectNear(c.Position(), expected);
        ExpectNear(c.Position(), glm::vec3(c.LocalToWorldMatrix()[3]));
        // The parent is a root, so its local rotation is also its world rotation, and it stands on
        // the left because it is applied last.
        ExpectSameRotation(c.Rotation(), p.LocalRotation * c.LocalRotation);
        // The child's own scale is 1, so the result is the parent's scale component by component.
        // The child's 90 degree yaw does not swap x and z.
        ExpectNear(c.LossyScale(), {2, 3, 0.5f});
    }

    TEST_F(TransformTest, PointsRoundTripBetweenLocalAndWorld)
    {
        const glm::vec3 local(0.7f, -2.0f, 5.0f);
        const glm::vec3 world = c.TransformPoint(local);
        ExpectNear(world, glm::vec3(c.LocalToWorldMatrix() * glm::vec4(local, 1.0f)));
        ExpectNear(c.InverseTransformPoint(world), local);
        ExpectNear(glm::vec3(c.WorldToLocalMatrix() * glm::vec4(world, 1.0f)), local);
    }

    TEST_F(TransformTest, SettingWorldPoseUnderAParentLandsThere)
    {
        c.SetPosition({5, -1, 2});
        ExpectNear(c.Position(), {5, -1, 2});
        const glm::quat target = EulerToQuat({20, 70, 5});
        c.SetRotation(target);
        ExpectSameRotation(c.Rotation(), target);
        // The direction vectors depend on rotation alone; the parent's uneven scale must not bend
        // them.
        ExpectNear(c.Forward(), target * glm::vec3(0, 0, 1));
        ExpectNear(c.Right(), target * glm::vec3(1, 0, 0));
        ExpectNear(c.Up(), target * glm::vec3(0, 1, 0));
    }

    TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked)
    {
        // A uniform scale replaces the uneven one from SetUp. Uneven scale above a rotated child
        // produces shear, which position, rotation and scale under a new parent could not
        // reproduce.
        p.LocalScale = glm::vec3(2.0f);
        GameObject& other = scene.CreateObject("other");
        other.GetTransform().LocalPosition = {-3, 1, 0};
        other.GetTransform().SetLocalEulerAngles({0, 45, 0});
        const glm::vec3 position = c.Position();
        const glm::quat rotation = c.Rotation();
        c.SetParent(&other.GetTransform(), true);
        EXPECT_EQ(c.Parent(), &other.GetTransform());
        ExpectNear(c.Position(), position);
        ExpectSameRotation(c.Rotation(), rotation);
        ExpectNear(c.LossyScale(), glm::vec3(2.0f));

        const glm::vec3 local = c.LocalPosition;
        // Without keeping the world pose the local values stay as they are, and for a root they
        // are the world values, so the old local position becomes the world position.
        c.SetParent(nullptr, false);
        ExpectNear(c.Position(), local);
        // The roots are now the original parent, the other object and the detached child.
        EXPECT_EQ(scene.RootCount(), 3u);
        EXPECT_TRUE(other.GetTransform().Children().empty());
    }

    TEST_F(TransformTest, ReparentingUnderADescendantIsRefused)
    {
        GameObject& grandChild = child.CreateChild("grand");
        // The capture has to exist before the refused call, since the logged error is part of what
        // is checked.
        ScopedLogCapture log;
        p.SetParent(&grandChild.GetTransform());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cycle"));
        EXPECT_EQ(p.Parent(), nullptr);
        EXPECT_EQ(c.Parent(), &p);
        // A transform as its own parent is the shortest possible cycle and is refused too.
        p.SetParent(&p);
        EXPECT_EQ(p.Parent(), nullptr);
    }

    TEST_F(TransformTest, LookAtPointsForwardAtTheTarget)
    {
        const glm::vec3 target(10, 3, -4);
        c.LookAt(target);
        ExpectNear(c.Forward(), glm::normalize(target - c.Position()));
        // A horizontal right axis means the object was turned without any roll.
        EXPECT_NEAR(glm::dot(c.Right(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    }

    TEST_F(TransformTest, FindWalksChildPaths)
    {
        GameObject& head = child.CreateChild("head");
        EXPECT_EQ(p.Find("child/head"), &head.GetTransform());
        // An empty path names the transform itself, but an empty segment after a slash matches
        // nothing, as "child/" shows below.
        EXPECT_EQ(p.Find(""), &p);
        EXPECT_EQ(p.Find("child/nope"), nullptr);
        EXPECT_EQ(p.Find("child/"), nullptr);
        // Scene paths begin with the name of a root object, while the transform's paths begin at
        // its children.
        EXPECT_EQ(scene.Find("parent/child/head"), &head);
    }
}
