// The order of one frame.
#include "engine/runtime/Runtime.h"

#include "engine/anim/Animators.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Clock.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routines.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Input.h"

namespace Engine
{
    Runtime::Runtime()
    {
        // A press that no UI element takes goes down a camera ray into the scene.
        _events.SetSceneRaycast([](glm::vec2 screenPoint) -> Ptr<GameObject> {
            Camera* camera = Camera::Main();
            if (!camera)
                return {};
            const Ray ray = camera->ScreenPointToRay(screenPoint);
            auto hit = PhysicsWorld::Current().Raycast(ray.Origin, ray.Direction);
            if (!hit || !hit->Collider)
                return {};
            return hit->Collider->Owner().Self();
        });
    }

    void Runtime::RunHooks(const std::vector<Hook>& hooks)
    {
        // Copied: a hook may add or remove hooks.
        const std::vector<Hook> copy = hooks;
        for (const Hook& hook : copy)
            hook();
    }

    void Runtime::Frame(double realDelta)
    {
        Clock& clock = Clock::Current();
        SceneManager& scenes = SceneManager::Current();
        Input& input = Input::Current();

        scenes.ApplyPending();
        const int fixedSteps = clock.BeginFrame(realDelta);
        // On real time: a paused game (time scale 0) still takes the script's taps.
        if (_script)
            _script->Feed(clock.UnscaledTimeAsDouble(), input, Screen::Current());
        input.BeginFrame();

        for (int i = 0; i < fixedSteps; ++i)
        {
            RunHooks(FixedStep);
            PhysicsWorld::Current().Step();
        }

        _events.Process();
        RunHooks(MainPipeline);
        scenes.StartAndUpdate();

        const float dt = clock.DeltaTime();
        const float unscaled = clock.UnscaledDeltaTime();
        Routines::Current().Step(dt, unscaled);
        Tweens::Current().Step(dt, unscaled);
        // After tweens, so that parameters set in tween callbacks are read this frame.
        Animators::Step(dt, unscaled);
        NavMeshWorld::Current().Step(dt);
        ParticleSystems::Current().Step(dt);

        scenes.LateUpdate();
        CameraBrain::StepAll(dt, unscaled);
        RunHooks(EndOfFrame);
    }
}
