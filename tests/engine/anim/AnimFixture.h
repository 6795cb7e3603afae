// A scene with a small rig ("Unit" > "Body" > "ArmL"/"ArmR"), an asset folder the tests
// write controllers into, and frame stepping through the animator registry.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../core/TempFolder.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animators.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace AnimTest
{
    // Gives the animation tests a sample controller, a rig to animate and a way to move time. A
    // test passes controller JSON to Load, hands the result to MakeUnit, drives the returned
    // animator with Step and reads the pose back through Part. Step goes through the shared
    // registry and not through one animator, so units made earlier in a test keep running until
    // they are deactivated or disabled.
    inline constexpr float Frame = 1.0f / 60.0f;

    // Two poses a quarter of a second apart on the left arm, a looping swing on the right one.
    inline const char* const TwoStateController = R"({
      "type": "AnimatorController",
      "parameters": [
        {"name": "Speed", "kind": "float"},
        {"name": "Raised", "kind": "bool"},
        {"name": "Wave", "kind": "trigger"}
      ],
      "clips": [
        {"name": "Rest", "length": 1, "curves": [
          {"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
        {"name": "Swing", "length": 1, "curves": [
          {"path": "Body/ArmR", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [40, 0, 0]}, {"t": 1, "v": [0, 0, 0]}]}],
          "events": [{"time": 0.25, "name": "Step"}]},
        {"name": "Raise", "length": 0.25, "curves": [
          {"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [0, 2, 0]}]},
          {"path": "Body/ArmL", "property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.25, "v": [2, 2, 2]}]}],
          "events": [{"time": 0.25, "name": "Raised"}]}
      ],
      "states": [
        {"name": "Idle", "clip": "Rest"},
        {"name": "Walk", "clip": "Swing"},
        {"name": "Raise", "clip": "Raise", "loop": false},
        {"name": "Hold"}
      ],
      "defaultState": "Idle",
      "transitions": [
        {"from": "any", "to": "Raise", "conditions": [{"parameter": "Wave", "mode": "trigger"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]},
        {"from": "Idle", "to": "Hold", "conditions": [{"parameter": "Raised", "mode": "true"}]},
        {"from": "Raise", "to": "Idle", "exitTime": 1}
      ]
    })";

    class AnimFixture : public ::testing::Test
    {
    protected:
        // The members below are already built when this body runs, so the types are registered
        // before a test can call Load.
        AnimFixture() { Engine::RegisterAnimationTypes(Assets.Types()); }

        // Writes the controller under a fresh name and loads it.
        std::shared_ptr<Engine::AnimatorController> Load(const std::string& json)
        {
            // Two loads in one test give controller0.json and controller1.json, so the second
            // neither overwrites the first file nor shares its asset name.
            const std::string name = "controller" + std::to_string(_files++) + ".json";
            Engine::Testing::WriteFile(Folder.Path() / name, json);
            return Assets.LoadConfig<Engine::AnimatorController>(name);
        }

        // "Unit" with Body, Body/ArmL and Body/ArmR, animated by `controller`.
        Engine::Animator& MakeUnit(const std::shared_ptr<Engine::AnimatorController>& controller,
                                   const std::string& name = "Unit")
        {
            Engine::GameObject& unit = World.CreateObject(name);
            // The children exist before the controller is set, so its curve paths have objects to
            // bind to. A test may still move them afterwards: what they hold before the first step
            // or Play becomes their rest pose.
            Engine::GameObject& body = unit.CreateChild("Body");
            body.CreateChild("ArmL");
            body.CreateChild("ArmR");
            Engine::Animator& animator = unit.AddComponent<Engine::Animator>();
            animator.SetController(controller);
            return animator;
        }

        static Engine::Transform& Part(Engine::Animator& animator, const std::string& path)
        {
            // The path starts below the animator's own object, as in "Body/ArmL", and must name an
            // existing part because the result is dereferenced.
            return *animator.GetTransform().Find(path);
        }

        // Frames of the animator registry, as the runtime steps it.
        static void Step(int frames, float timeScale = 1.0f, float delta = Frame)
        {
            // The registry takes the scaled delta first and the real one second. With timeScale 0
            // and delta 0.125 it gets 0 and 0.125, so animators on unscaled time still advance.
            for (int i = 0; i < frames; ++i)
                Engine::Animators::Step(delta * timeScale, delta);
        }

        // Declared first, so it is built before the other members and destroyed after them, and
        // what they log in between is captured.
        Engine::ScopedLogCapture LogCapture;
        Engine::Testing::TempFolder Folder;
        // Must stay below Folder: members are initialised in declaration order, and this one is
        // rooted at Folder's path. That root is why Load passes a bare file name.
        Engine::AssetDatabase Assets{Folder.Path().string()};
        Engine::Scene World{"anim-test"};

    private:
        int _files = 0;
    };
}
