// Animator and camera-rig frame costs: 300 humanoids walking with the shipped controller
// (six keyed parts each), and one brain step with a damped framing body and a shake.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animators.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FramingBody.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    constexpr float Frame = 1.0f / 60.0f;

    // range(0): 0 all in lockstep (as units made together walk), 1 each at its own point of
    // the walk cycle and its own speed, so that no two share a sampled pose.
    void AnimatorsStep300Humanoids(benchmark::State& state)
    {
        const bool outOfStep = state.range(0) != 0;
        Engine::AssetDatabase assets;
        Engine::RegisterAnimationTypes(assets.Types());
        auto controller = assets.LoadConfig<Engine::AnimatorController>("animations/humanoid.json");
        Engine::Scene scene("bench");
        std::vector<Engine::Animator*> animators;
        for (int i = 0; i < 300; ++i)
        {
            Engine::GameObject& unit = scene.CreateObject("Unit");
            Engine::GameObject& body = unit.CreateChild("Body");
            for (const char* part : {"ArmL", "ArmR", "LegL", "LegR", "Head"})
                body.CreateChild(part);
            auto& animator = unit.AddComponent<Engine::Animator>();
            animator.SetController(controller);
            animator.SetFloat("Movement", 1.0f);
            if (outOfStep)
            {
                animator.Speed = 1.0f + 0.001f * static_cast<float>(i);
                animator.Play("Walk", -1, static_cast<float>(i) / 300.0f);
            }
            animators.push_back(&animator);
        }
        int frame = 0;
        for (auto _ : state)
        {
            Engine::Animators::Step(Frame, Frame);
            // Every half second a strike starts and ends, so transitions and fades are paid for.
            ++frame;
            if (frame % 30 == 0 || frame % 30 == 10)
                for (Engine::Animator* a : animators)
                    a->SetBool("Hit", frame % 30 == 0);
        }
    }
    BENCHMARK(AnimatorsStep300Humanoids)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    void CameraBrainStepWithShake(benchmark::State& state)
    {
        Engine::Scene scene("bench");
        Engine::GameObject& hero = scene.CreateObject("Hero");
        Engine::GameObject& rig = scene.CreateObject("Rig");
        auto& camera = rig.AddComponent<Engine::VirtualCamera>();
        camera.Follow = hero.Self();
        rig.AddComponent<Engine::FramingBody>().Damping = 0.3f;
        scene.CreateObject("Main").AddComponent<Engine::CameraBrain>();
        auto& source = scene.CreateObject("Shaker").AddComponent<Engine::ImpulseSource>();
        float x = 0.0f;
        for (auto _ : state)
        {
            hero.GetTransform().LocalPosition.x = (x += 0.01f);
            if (x > 1.0f)
            {
                x = 0.0f;
                source.GenerateImpulse();
            }
            Engine::CameraBrain::StepAll(Frame, Frame);
        }
    }
    BENCHMARK(CameraBrainStepWithShake)->Unit(benchmark::kNanosecond);
}
