// A scene with a main camera (Camera + CameraBrain), a private impulse list, a saved
// screen, and helpers that make virtual cameras and step the rig as the runtime does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/camera/FramingBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace CameraTest
{
    inline constexpr float Frame = 1.0f / 60.0f;

    // Checks each axis on its own, so a failure shows which one is off.
    inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // Puts the rig together in the constructor and gives back in the destructor the process-wide
    // state it took over, the current screen and the current impulse list. Tests create their
    // cameras and targets in World, change them, then call Step and read the main camera.
    class CameraFixture : public ::testing::Test
    {
    protected:
        CameraFixture()
        {
            // Copied before the resize below, or the test's own size would be what gets restored.
            _savedScreen = Engine::Screen::Current();
            Engine::Screen::Current().Resize(540, 960);
            // Makes the fixture's list the current one, so the impulses a test counts are its own.
            Engine::CameraImpulses::SetCurrent(&Impulses);
            Engine::GameObject& main = World.CreateObject("Main");
            MainCamera = &main.AddComponent<Engine::Camera>();
            Brain = &main.AddComponent<Engine::CameraBrain>();
        }
        ~CameraFixture() override
        {
            // The current list is a pointer to a member of this object, so it must be cleared
            // before that member is destroyed.
            Engine::CameraImpulses::SetCurrent(nullptr);
            Engine::Screen::Current() = _savedScreen;
        }

        // Cameras made with the default priority tie, and then the one made last is live, so the
        // order of calls matters in a test.
        Engine::VirtualCamera& MakeCamera(const std::string& name, int priority = 10)
        {
            Engine::VirtualCamera& camera = World.CreateObject(name).AddComponent<Engine::VirtualCamera>();
            camera.Priority = priority;
            return camera;
        }

        // A virtual camera following `target` through a framing body.
        Engine::FramingBody& MakeFollower(const std::string& name, Engine::GameObject& target, float distance, float pitch)
        {
            Engine::VirtualCamera& camera = MakeCamera(name);
            camera.Follow = target.Self();
            // The body sits on the same object as its virtual camera. Tests rely on this to get
            // from the returned body to the camera through Owner().
            auto& body = camera.Owner().AddComponent<Engine::FramingBody>();
            body.CameraDistance = distance;
            body.Pitch = pitch;
            return body;
        }

        Engine::GameObject& MakeTarget(const std::string& name, const glm::vec3& position)
        {
            Engine::GameObject& target = World.CreateObject(name);
            target.GetTransform().SetPosition(position);
            return target;
        }

        // Advances the rig by whole frames, passing the same delta for both arguments. Changes
        // made by a test reach the main camera only here.
        static void Step(int frames = 1, float delta = Frame)
        {
            for (int i = 0; i < frames; ++i)
                Engine::CameraBrain::StepAll(delta, delta);
        }

        [[nodiscard]] Engine::Transform& MainTransform() const { return MainCamera->GetTransform(); }

        // Declared before World, so it is destroyed after the scene and its components.
        Engine::CameraImpulses Impulses;
        Engine::Scene World{"camera-test"};
        // Points into World, as Brain does, and owns nothing. Both are set in the constructor and
        // hold while the scene keeps the main object.
        Engine::Camera* MainCamera = nullptr;
        Engine::CameraBrain* Brain = nullptr;

    private:
        Engine::Screen _savedScreen;
    };
}
