// Solid contacts: the collision record handed to CollisionReceiver components.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace
{
    using namespace Engine;
    using namespace PhysicsTest;

    // The wall has no Rigidbody and spans -1 to 1 on each axis around the origin; the expected
    // numbers below are measured from its face at x = 1.
    struct CollisionContactTest : PhysicsFixture
    {
        GameObject& Wall()
        {
            GameObject& wall = scene.CreateObject("wall");
            wall.AddComponent<BoxCollider>().Size = {2, 2, 2};
            wall.AddComponent<Listener>(journal);
            return wall;
        }
    };

    TEST_F(CollisionContactTest, EnterCarriesTheObjectHitAndContactsOnBothSides)
    {
        GameObject& wall = Wall();
        GameObject& ball = scene.CreateObject("ball");
        ball.GetTransform().LocalPosition = {5, 0, 0};
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Listener>(journal);
        EXPECT_EQ(Step(), Journal{});

        // The ball's surface reaches x = 1.4 - 0.5 = 0.9, which is 0.1 inside the wall's face;
        // that depth is the separation of -0.1.
        ball.GetTransform().LocalPosition = {1.4f, 0, 0};
        EXPECT_EQ(Step(), (Journal{"wall.CollisionEnter(ball)", "ball.CollisionEnter(wall)"}));
        // Refers to the listener's stored record, which its next CollisionEnter overwrites.
        const Collision& onBall = ball.GetComponent<Listener>()->Last;
        EXPECT_EQ(onBall.Collider.Get(), wall.GetComponent<Collider>());
        // Empty because the wall has no body; the object hit must then be found through Collider
        // or Object.
        EXPECT_FALSE(onBall.Rigidbody);
        ASSERT_FALSE(onBall.Contacts.empty());
        const ContactPoint& p = onBall.Contacts.front();
        EXPECT_NEAR(p.Normal.x, 1.0f, 1e-3f);  // from the wall toward the ball
        EXPECT_NEAR(p.Point.x, 1.0f, 1e-3f);   // on the wall's face
        EXPECT_NEAR(p.Separation, -0.1f, 1e-3f);

        const Collision& onWall = wall.GetComponent<Listener>()->Last;
        EXPECT_EQ(onWall.Rigidbody.Get(), ball.GetComponent<Rigidbody>());
        ASSERT_FALSE(onWall.Contacts.empty());
        // Each side gets its own view of the contact: the normal is flipped, and the point lies on
        // the other object's surface.
        EXPECT_NEAR(onWall.Contacts.front().Normal.x, -1.0f, 1e-3f);
        EXPECT_NEAR(onWall.Contacts.front().Point.x, 0.9f, 1e-3f);  // on the ball's surface

        ball.GetTransform().LocalPosition = {5, 0, 0};
        EXPECT_EQ(Step(), (Journal{"wall.CollisionExit(ball)", "ball.CollisionExit(wall)"}));
    }

    TEST_F(CollisionContactTest, ChildColliderNamesItsBodysObject)
    {
        Wall();
        GameObject& car = scene.CreateObject("car");
        car.AddComponent<Rigidbody>();
        car.AddComponent<Listener>(journal);
        GameObject& bumper = car.CreateChild("bumper");
        // The bumper's sphere reaches in to x = 0.7 and overlaps the wall. The listener sits on
        // the car, so the hook must be delivered to the body's object and name it, not the child.
        bumper.GetTransform().LocalPosition = {1.2f, 0, 0};
        bumper.AddComponent<SphereCollider>();
        EXPECT_EQ(Step(), (Journal{"wall.CollisionEnter(car)", "car.CollisionEnter(wall)"}));
        // A contact that merely continues is not reported as a new enter.
        EXPECT_EQ(Step(), Journal{});
    }
}
