// Camera projection: viewport and screen round trips, picking rays, main camera choice.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using Engine::Camera;

    // Places one camera at (3, 12, -8), looking at (0, 0, 2), on a 540 by 960 portrait screen. The
    // tests take their expected numbers from these values.
    class CameraTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Keeps a copy, since the current screen is shared by the whole program. TearDown
            // assigns it back so that the size set here doesn't leak into other tests.
            _savedScreen = Engine::Screen::Current();
            Engine::Screen::Current().Resize(540, 960);
            Engine::GameObject& object = _scene.CreateObject("Camera");
            object.GetTransform().SetPosition({3.0f, 12.0f, -8.0f});
            object.GetTransform().LookAt({0.0f, 0.0f, 2.0f});
            _camera = &object.AddComponent<Camera>();
            _camera->FieldOfView = 50.0f;
        }
        void TearDown() override { Engine::Screen::Current() = _savedScreen; }

        Engine::Scene _scene{"CameraTest"};
        Camera* _camera = nullptr;
        Engine::Screen _savedScreen;
    };

    TEST_F(CameraTest, ViewportPointsRoundTripThroughTheWorld)
    {
        // x and y are fractions of the view from 0 to 1, and z is the depth in front of the
        // camera. The points take in the centre, two opposite corners, and depths from 0.31 to 40.
        const glm::vec3 points[] = {{0.5f, 0.5f, 5.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 40.0f},
                                    {0.1f, 0.9f, 12.5f}, {0.75f, 0.2f, 0.31f}};
        for (const glm::vec3& p : points)
        {
            const glm::vec3 world = _camera->ViewportToWorldPoint(p);
            const glm::vec3 back = _camera->WorldToViewportPoint(world);
            EXPECT_NEAR(back.x, p.x, 1e-4f);
            EXPECT_NEAR(back.y, p.y, 1e-4f);
            // The tolerance grows with depth because float error does: 0.04 at depth 40, but only
            // 0.00031 at 0.31.
            EXPECT_NEAR(back.z, p.z, 1e-3f * p.z);
        }
    }

    TEST_F(CameraTest, LookAtTargetProjectsToTheCentreAtItsDistance)
    {
        const glm::vec3 target{0.0f, 0.0f, 2.0f};
        const glm::vec3 v = _camera->WorldToViewportPoint(target);
        EXPECT_NEAR(v.x, 0.5f, 1e-5f);
        EXPECT_NEAR(v.y, 0.5f, 1e-5f);
        // Viewport z is depth along the view direction. The target lies exactly on that line, so
        // here it equals the straight distance, the square root of 9 + 144 + 100, about 15.9.
        EXPECT_NEAR(v.z, glm::distance(target, glm::vec3(3.0f, 12.0f, -8.0f)), 1e-3f);
        const glm::vec3 s = _camera->WorldToScreenPoint(target);
        // Half of 540 and half of 960: screen points are viewport fractions multiplied by the
        // screen size.
        EXPECT_NEAR(s.x, 270.0f, 1e-2f);
        EXPECT_NEAR(s.y, 480.0f, 1e-2f);
    }

    TEST_F(CameraTest, CameraRightAndUpAppearRightAndUpOnScreen)
    {
        const Engine::Transform& t = _camera->GetTransform();
        // A point straight ahead projects to the centre (0.5, 0.5), so one unit to the right or up
        // must push x or y above 0.5. This catches a mirrored axis, which the round trips would
        // miss.
        const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
        EXPECT_GT(_camera->WorldToViewportPoint(ahead + t.Right()).x, 0.5f);
        EXPECT_GT(_camera->WorldToViewportPoint(ahead + t.Up()).y, 0.5f);
        // A point behind the camera gives a negative z, which is how callers can tell it from one
        // in front.
        EXPECT_LT(_camera->WorldToViewportPoint(t.Position() - t.Forward()).z, 0.0f);
    }

    TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPointSeenThere)
    {
        const glm::vec3 points[] = {{0.0f, 0.0f, 2.0f}, {-4.0f, 1.0f, 6.0f}, {5.0f, -2.0f, 10.0f}};
        for (const glm::vec3& p : points)
        {
            const glm::vec3 screen = _camera->WorldToScreenPoint(p);
            const Engine::Ray ray = _camera->ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
            // With a direction of length 1, this dot product is how far along the ray the point
            // nearest to p lies. If that nearest point is p itself, the ray passes through it.
            const float along = glm::dot(p - ray.Origin, ray.Direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::distance(ray.GetPoint(along), p), 0.0f, 1e-3f);
            // Rays start on the near plane, not at the camera. Away from the centre that plane is
            // a little further off than NearClip, hence the wide tolerance.
            EXPECT_NEAR(glm::distance(ray.Origin, _camera->GetTransform().Position()), _camera->NearClip, 0.2f);
        }
    }

    TEST_F(CameraTest, ViewCullsBoundsBehindAndBeyondTheFarPlane)
    {
        EXPECT_TRUE(_camera->CanSee({{0.0f, 0.0f, 2.0f}, {0.5f, 0.5f, 0.5f}}));
        // This box is both higher and further back than the camera, so it lies behind the view.
        EXPECT_FALSE(_camera->CanSee({{3.0f, 20.0f, -20.0f}, {0.5f, 0.5f, 0.5f}}));
        // The first box is about 15.9 away, so it was visible before and falls beyond a far plane
        // at 5.
        _camera->FarClip = 5.0f;
        EXPECT_FALSE(_camera->CanSee({{0.0f, 0.0f, 2.0f}, {0.5f, 0.5f, 0.5f}}));
    }

    // Walks through the choice step by step on two cameras, each step building on the state left
    // by the one before.
    TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainOrElseTheFirstEnabled)
    {
        EXPECT_EQ(Camera::Main(), _camera);
        Camera& second = _scene.CreateObject("Second").AddComponent<Camera>();
        EXPECT_EQ(Camera::Main(), _camera);
        // The tag outweighs order: the second camera wins although the first was created earlier.
        second.TaggedMain = true;
        EXPECT_EQ(Camera::Main(), &second);
        second.Owner().SetActive(false);
        EXPECT_EQ(Camera::Main(), _camera);
        // The second camera is still inactive through its object, so now neither qualifies and
        // there is no main camera.
        _camera->SetEnabled(false);
        EXPECT_EQ(Camera::Main(), nullptr);
        second.Owner().SetActive(true);
        EXPECT_EQ(Camera::Main(), &second);
        // The destroyed camera must be gone at once, without waiting for a scene update.
        Engine::Destroy(second.Owner().Self());
        EXPECT_EQ(Camera::Main(), nullptr);
        // The fixture's camera still exists but is disabled, so this list holds enabled cameras
        // only.
        EXPECT_TRUE(Camera::AllCameras().empty());
    }
}
