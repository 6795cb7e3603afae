// What happens to anything destroyed: put down at ground height, flattened or shrunk, its
// obstacle opened, its material greyed, its particle played; and the puddle cleaner.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "gameplay/effects/ChangeMaterialOnDestroyEffector.h"
#include "gameplay/effects/DestroyParticle.h"
#include "gameplay/effects/DestructorEffector.h"
#include "gameplay/effects/PlayParticleOnDestroy.h"
#include "gameplay/effects/PlayParticleOnDestroyEffector.h"
#include "gameplay/effects/Puddle.h"
#include "gameplay/effects/PuddleCleaner.h"
#include "gameplay/progression/DestroySignal.h"
#include "view/hub/References.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::DestructorEffector;
    using Modules::Vardok::Components::DestroySignal;
    using Modules::Vardok::Houses::Systems::ChangeMaterialOnDestroyEffector;
    using Modules::Vardok::Houses::Systems::PlayParticleOnDestroyEffector;
    using Modules::Vardok::Unit::Components::Puddle;
    using Modules::Vardok::Unit::Systems::PuddleCleaner;

    // Height handed to DestructorEffector and expected of everything destroyed, whatever height it
    // had before.
    constexpr float Ground = 9.23f;
    constexpr float PuddleLifetime = 3.0f;

    // All effect systems run together, as they react to the same DestroySignal. The constructor
    // adds them once, and each test builds an entity carrying the components it wants affected.
    class DestructionEffectsTest : public CombatFixture
    {
    protected:
        DestructionEffectsTest()
        {
            Pipe.Add<DestructorEffector>(Ground);
            Pipe.Add<PlayParticleOnDestroyEffector>();
            Pipe.Add<ChangeMaterialOnDestroyEffector>();
            Pipe.Add<PuddleCleaner>(PuddleLifetime);
            // Registered last, so the effect systems see the signal in the step that follows
            // Destroy, and it does not linger into the next.
            Pipe.OneFrame<DestroySignal>();
            Pipe.Init();
        }

        // A house with a renderer, an obstacle and a destroy effect, bound through its view
        // components as its template does.
        Ecs::Entity MakeHouse(glm::vec3 position)
        {
            const Ecs::Entity house = MakeProp(2, position);
            Engine::GameObject& object = TransformOf(house).Owner();
            // Unequal scales let a test tell flattening from shrinking: flattening changes the 3
            // and leaves both 2s alone.
            object.GetTransform().LocalScale = {2.0f, 3.0f, 2.0f};
            auto& renderer = object.AddComponent<Engine::MeshRenderer>();
            auto& obstacle = object.AddComponent<Engine::NavMeshObstacle>();
            auto& effect = object.CreateChild("Dust").AddComponent<Engine::ParticleSystem>();
            Modules::Utils::MaterialRef material;
            material._renderer = Engine::PtrOf(&renderer);
            // The view components are locals. EntityInit hands what they refer to over to the
            // entity, so they are no longer needed once the house is returned.
            material.EntityInit(house, World(), true);
            Modules::Utils::NavMeshObstacleRef obstacleRef;
            obstacleRef._obstacle = Engine::PtrOf(&obstacle);
            obstacleRef.EntityInit(house, World(), true);
            Modules::Vardok::Houses::SceneComponents::PlayParticleOnDestroy particle;
            particle._particle = Engine::PtrOf(&effect);
            particle.EntityInit(house, World(), true);
            return house;
        }

        // Get adds the signal when it is missing. No destroyer is filled in, so these effects must
        // work without knowing who did it.
        static void Destroy(Ecs::Entity victim) { victim.Get<DestroySignal>(); }
    };

    TEST_F(DestructionEffectsTest, ADestroyedPropIsFlattenedOnTheGroundGreyAndOpenToAgents)
    {
        const Ecs::Entity house = MakeHouse({4.0f, 12.5f, -3.0f});
        Engine::Transform& transform = TransformOf(house);
        auto* renderer = transform.Owner().GetComponent<Engine::MeshRenderer>();
        auto* obstacle = transform.Owner().GetComponent<Engine::NavMeshObstacle>();
        // Fetched through the entity, which also shows that the binding in MakeHouse reached it.
        Engine::ParticleSystem& dust = *house.Get<Modules::Vardok::Houses::Components::DestroyParticle>().Particle;
        Destroy(house);

        Pipe.Step();

        // Checked before any tween step: the drop from 12.5 to the ground is immediate and leaves
        // x and z alone, while the scale changes over time.
        EXPECT_TRUE(Near(transform.Position(), {4.0f, Ground, -3.0f}));
        EXPECT_FALSE(house.Has<Tags::DestructibleTag>());
        EXPECT_FALSE(obstacle->Enabled());
        EXPECT_EQ(renderer->CurrentMaterial()->MainColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(dust.IsPlaying());
        // As a child of the house the dust would inherit its flattened scale, so it must be
        // detached.
        EXPECT_EQ(dust.GetTransform().Parent(), nullptr);
        // Lets the flattening tween run to its end.
        StepTweens(0.1f);
        EXPECT_TRUE(Near(transform.LocalScale, {2.0f, 0.01f, 2.0f}));
    }

    TEST_F(DestructionEffectsTest, ADestroyedUnitShrinksWholeAndItsRunningScaleTweenIsDropped)
    {
        const Ecs::Entity unit = MakeUnit<EnemyMarker>(2);
        Engine::Transform& transform = TransformOf(unit);
        transform.LocalPosition = {1.0f, 9.5f, 1.0f};
        bool completed = false;
        // A tween of one second towards scale 5, still under way when the unit is destroyed. The
        // callback reveals whether it is finished instead of dropped.
        Tweens.Scale(transform, 5.0f, 1.0f).OnComplete([&] { completed = true; });
        StepTweens(0.05f);
        Destroy(unit);

        Pipe.Step();
        StepTweens(0.15f);

        EXPECT_FALSE(completed);
        EXPECT_TRUE(Near(transform.Position(), {1.0f, Ground, 1.0f}));
        // All three axes shrink, whereas a prop loses only its height.
        EXPECT_TRUE(Near(transform.LocalScale, glm::vec3(0.01f)));
        // Runs past the full length of the old tween, which would have pulled the scale towards 5
        // had it survived.
        StepTweens(1.0f);
        EXPECT_TRUE(Near(transform.LocalScale, glm::vec3(0.01f)));
    }

    // This prop has no renderer, obstacle or particle bound, so the systems for those must pass it
    // by.
    TEST_F(DestructionEffectsTest, APlainPropOnlyGetsPositionAndScaleAndIsDestroyedOnce)
    {
        const Ecs::Entity prop = MakeProp(1, {0.0f, 9.23f, 0.0f});
        Destroy(prop);
        Pipe.Step();
        StepTweens(0.1f);
        EXPECT_TRUE(Near(TransformOf(prop).LocalScale, {1.0f, 0.01f, 1.0f}));

        // Scale and height are set to values a second destruction would visibly change.
        TransformOf(prop).LocalScale = glm::vec3(1.0f);
        TransformOf(prop).LocalPosition.y = 20.0f;
        Destroy(prop);  // no longer destructible: nothing happens again
        Pipe.Step();
        StepTweens(0.1f);
        // Compared exactly, because nothing may write to the transform the second time.
        EXPECT_EQ(TransformOf(prop).LocalScale, glm::vec3(1.0f));
        EXPECT_EQ(TransformOf(prop).LocalPosition.y, 20.0f);
    }

    // The cleaner compares the clock with the time stored in the puddle, and reaching the lifetime
    // exactly is enough.
    TEST_F(DestructionEffectsTest, APuddleIsShrunkAwayInTheFrameItsAgeReachesTheLifetime)
    {
        Engine::GameObject& object = Scene.CreateObject("Puddle");
        const Ecs::Entity puddle = World().NewEntity();
        puddle.Get<Puddle>().Time = 1.0f;
        puddle.Get<ObjectView>() = {object.Self(), &object.GetTransform()};

        // The stamp is 1.0, so the age is 2.9 s here and the puddle must stay; at 4.0 it is 3.0 s.
        Pipe.Time.Time = 3.9f;
        // Runs the systems directly so that the clock stays at the value just set.
        Pipe.Systems.Run();
        EXPECT_TRUE(puddle.Has<Puddle>());
        Pipe.Time.Time = 4.0f;  // exactly 3 s old
        Pipe.Systems.Run();

        EXPECT_FALSE(puddle.Has<Puddle>());
        // Removing the component only starts the shrinking; the scale reaches zero through a
        // tween.
        StepTweens(0.2f);
        EXPECT_EQ(object.GetTransform().LocalScale, glm::vec3(0.0f));
        // Cleaning takes away the Puddle component and the visible size, but destroys neither the
        // entity nor its scene object.
        EXPECT_TRUE(puddle.IsAlive());
        EXPECT_TRUE(object.IsAlive());
    }
}
