// Emission, simulation, detaching and determinism of particle systems.
#include <algorithm>
#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "ParticleFixture.h"

namespace ParticleTest
{
    using Engine::ParticleShape;
    using Engine::ParticleSystem;

    using ParticleSystemTest = ParticleFixture;

    // Play emits the burst itself: the particles are there before the registry has taken a step.
    TEST_F(ParticleSystemTest, PlayEmitsTheBurstAtTheObjectsWorldPosition)
    {
        ParticleSystem& system = MakeSystem();
        system.GetTransform().LocalPosition = {3.0f, 9.23f, -2.0f};
        system.BurstCount = 12;
        system.StartSpeed = {0.0f, 0.0f};
        EXPECT_FALSE(system.IsPlaying());

        system.Play();

        ASSERT_EQ(system.Particles().size(), 12u);
        for (const Engine::Particle& p : system.Particles())
            EXPECT_TRUE(glm::all(glm::epsilonEqual(p.Position, glm::vec3(3.0f, 9.23f, -2.0f), 1e-5f)));
        // Playing and emitting are separate: live particles keep IsPlaying true after emission has
        // ended.
        EXPECT_TRUE(system.IsPlaying());
        EXPECT_FALSE(system.IsEmitting());  // a pure burst has nothing more to emit
    }

    TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndThenTheSystemStopsPlaying)
    {
        ParticleSystem& system = MakeSystem();
        system.BurstCount = 5;
        system.Lifetime = 0.5f;
        system.Play();

        Run(4);  // 0.4 s
        EXPECT_EQ(system.Particles().size(), 5u);
        Run(1);  // 0.5 s
        // A particle is gone on the step that brings its age to the lifetime, not on the one
        // after.
        EXPECT_TRUE(system.Particles().empty());
        EXPECT_FALSE(system.IsPlaying());
        // HasPlayed stays true after the end, which tells a finished system from one that was
        // never played; IsPlaying is false for both.
        EXPECT_TRUE(system.HasPlayed());
    }

    TEST_F(ParticleSystemTest, RateEmitsOverTheDurationOnlyUnlessLooping)
    {
        ParticleSystem& once = MakeSystem("Once");
        once.BurstCount = 0;
        once.RateOverTime = 10.0f;
        once.Duration = 1.0f;
        // Far longer than the test runs, so no particle dies and the particle counts equal the
        // numbers emitted.
        once.Lifetime = 100.0f;
        ParticleSystem& looping = MakeSystem("Loop");
        looping.BurstCount = 0;
        looping.RateOverTime = 10.0f;
        looping.Loop = true;
        looping.Lifetime = 100.0f;
        once.Play();
        looping.Play();

        Run(30);  // 3 s

        // 10 per second for the 1 s duration gives 10, although 3 s pass; the looping system goes
        // on for all 3 s and reaches 30.
        EXPECT_EQ(once.Particles().size(), 10u);
        EXPECT_FALSE(once.IsEmitting());
        EXPECT_EQ(looping.Particles().size(), 30u);
        looping.Stop();
        // One more second would add 10 particles if Stop had not ended the emission.
        Run(10);
        EXPECT_EQ(looping.Particles().size(), 30u);  // stopped: the live ones play out
        // With true, Stop also removes the live particles instead of letting them play out.
        looping.Stop(true);
        EXPECT_TRUE(looping.Particles().empty());
    }

    TEST_F(ParticleSystemTest, GravityDragAndSizeOverLifeShapeTheMotion)
    {
        ParticleSystem& system = MakeSystem();
        system.BurstCount = 1;
        system.StartSpeed = {0.0f, 0.0f};
        system.Gravity = 10.0f;
        system.StartSize = 2.0f;
        system.EndSizeFactor = 0.5f;
        system.Lifetime = 2.0f;
        system.Play();

        Run(10);  // 1 s in steps of 0.1 s: semi-implicit Euler falls 0.1 * (1 + ... + 10) = 5.5

        const Engine::Particle& p = system.Particles().front();
        // Ten steps each add 10 * 0.1 = 1 to the fall speed. Velocity is updated before position,
        // so the fall is 5.5; moving first would give 4.5 and exact integration 5.
        EXPECT_NEAR(p.Velocity.y, -10.0f, 1e-4f);
        EXPECT_NEAR(p.Position.y, -5.5f, 1e-4f);
        // The size factor runs from 1 to EndSizeFactor over the life: at 1 s of 2 s it is 0.75,
        // and 0.75 * 2 = 1.5.
        EXPECT_NEAR(p.Size, 1.5f, 1e-5f);  // half-way through its life
    }

    TEST_F(ParticleSystemTest, ConeEmitsWithinItsAngleOfTheObjectsUpAxis)
    {
        ParticleSystem& system = MakeSystem();
        system.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // +Y turned onto -X
        system.Shape = ParticleShape::Cone;
        system.Angle = 20.0f;
        system.BurstCount = 200;
        // Equal ends of the range fix the speed at 1, so the velocities below can be normalized
        // without dividing by zero.
        system.StartSpeed = {1.0f, 1.0f};
        system.Play();

        // Read from the transform after the turn, so the test fails if the cone opens around world
        // up instead of the object's own axis.
        const glm::vec3 axis = system.GetTransform().Up();
        for (const Engine::Particle& p : system.Particles())
            EXPECT_GE(glm::dot(glm::normalize(p.Velocity), axis), std::cos(glm::radians(20.0f)) - 1e-4f);
    }

    TEST_F(ParticleSystemTest, SphereEmitsFromInsideItsRadiusOutward)
    {
        ParticleSystem& system = MakeSystem();
        system.Shape = ParticleShape::Sphere;
        system.Radius = 2.0f;
        system.BurstCount = 100;
        system.Play();

        // The object stands at the origin, so a particle's position is also its offset from the
        // sphere's centre. A positive dot product with the velocity then means it moves away from
        // that centre.
        for (const Engine::Particle& p : system.Particles())
        {
            EXPECT_LE(glm::length(p.Position), 2.0f + 1e-4f);
            EXPECT_GT(glm::dot(p.Position, p.Velocity), 0.0f);
        }
    }

    // The scale sits on the parent, so reading only the system's own local scale would miss it.
    // The factor of 3 applies to radius (1 to 3), speed (2 to 6) and size (0.5 to 1.5).
    TEST_F(ParticleSystemTest, EmissionFollowsTheObjectsWorldScale)
    {
        Engine::GameObject& parent = Scene.CreateObject("Big");
        parent.GetTransform().LocalScale = glm::vec3(3.0f);
        auto& system = parent.CreateChild("Burst").AddComponent<ParticleSystem>();
        system.Shape = ParticleShape::Sphere;
        system.Radius = 1.0f;
        system.StartSpeed = {2.0f, 2.0f};
        system.StartSize = 0.5f;
        system.BurstCount = 50;
        system.Play();

        float farthest = 0.0f;
        for (const Engine::Particle& p : system.Particles())
        {
            farthest = std::max(farthest, glm::length(p.Position));
            EXPECT_NEAR(glm::length(p.Velocity), 6.0f, 1e-4f);
            EXPECT_FLOAT_EQ(p.Size, 1.5f);
        }
        // The upper bound alone would also hold for an unscaled sphere of radius 1; a particle
        // beyond 1 shows that the radius was really scaled.
        EXPECT_GT(farthest, 1.0f);
        EXPECT_LE(farthest, 3.0f + 1e-4f);
    }

    TEST_F(ParticleSystemTest, MaxParticlesCapsEmission)
    {
        ParticleSystem& system = MakeSystem();
        system.BurstCount = 50;
        system.MaxParticles = 20;
        system.Play();
        // The second Play meets a system already at its cap, and the limit covers all live
        // particles, not each burst separately.
        system.Play();
        EXPECT_EQ(system.Particles().size(), 20u);
    }

    TEST_F(ParticleSystemTest, ColourOverLifeInterpolatesBetweenKeysTimesTheStartColour)
    {
        ParticleSystem& system = MakeSystem();
        system.StartColor = {1.0f, 0.5f, 1.0f, 1.0f};
        system.ColorOverLife = {{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 1, 1, 0}}};

        EXPECT_EQ(system.ColorAt(0.0f), glm::vec4(1.0f, 0.5f, 1.0f, 1.0f));
        // Half-way between the keys lies (0.5, 1, 1, 0.5); multiplied by the start colour,
        // component by component, it gives (0.5, 0.5, 1, 0.5).
        EXPECT_EQ(system.ColorAt(0.5f), glm::vec4(0.5f, 0.5f, 1.0f, 0.5f));
        // A time past the last key holds that key's colour instead of extrapolating.
        EXPECT_EQ(system.ColorAt(2.0f), glm::vec4(0.0f, 0.5f, 1.0f, 0.0f));
        system.ColorOverLife.clear();
        // Without keys the start colour is used unchanged at any time.
        EXPECT_EQ(system.ColorAt(0.7f), system.StartColor);
    }

    TEST_F(ParticleSystemTest, DetachToRootKeepsTheWorldPoseAndSurvivesTheOldParent)
    {
        Engine::GameObject& unit = Scene.CreateObject("Unit");
        unit.GetTransform().LocalPosition = {5.0f, 1.0f, 0.0f};
        unit.GetTransform().LocalScale = glm::vec3(2.0f);
        Engine::GameObject& effect = unit.CreateChild("Death");
        effect.GetTransform().LocalPosition = {0.0f, 1.0f, 0.0f};
        auto& system = effect.AddComponent<ParticleSystem>();
        // Tests false once the component is destroyed, so it can report survival where a plain
        // reference could only dangle.
        Engine::Ptr<ParticleSystem> ref = Engine::PtrOf(&system);

        // Has to precede the destruction of the unit, since the effect is its child until then.
        system.DetachToRoot();
        Engine::Destroy(unit.Self());

        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->GetTransform().Parent(), nullptr);
        // The parent's scale is part of the pose to keep: y = 1 + 2 * 1 = 3, not the 2 that adding
        // the two positions would give.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(ref->GetTransform().Position(), glm::vec3(5.0f, 3.0f, 0.0f), 1e-5f)));
    }

    TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles)
    {
        ParticleSystem& system = MakeSystem();
        system.Shape = ParticleShape::Sphere;
        system.Radius = 1.0f;
        system.BurstCount = 8;
        system.Gravity = 3.0f;

        Engine::Random::Seed(42);
        system.Play();
        Run(3);
        // A copy, because Stop(true) empties the system's own list before the second run fills it.
        const std::vector<Engine::Particle> first = system.Particles();
        system.Stop(true);
        // The first run has already drawn from the shared generator; without seeding again, the
        // second would continue the sequence and differ.
        Engine::Random::Seed(42);
        system.Play();
        Run(3);

        ASSERT_EQ(system.Particles().size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
        {
            // Exact comparison is intended: the same draws through the same steps must give the
            // same bits, so a tolerance would only hide a difference.
            EXPECT_EQ(system.Particles()[i].Position, first[i].Position);
            EXPECT_EQ(system.Particles()[i].Velocity, first[i].Velocity);
        }
    }

    TEST(ParticleShapeTest, NamesRoundTripAndUnknownNamesAreRefused)
    {
        for (ParticleShape shape : {ParticleShape::Point, ParticleShape::Sphere, ParticleShape::Cone})
        {
            // Point is also the first shape tried, so for that one the returned true, not the
            // value, is what proves the parse.
            ParticleShape parsed = ParticleShape::Point;
            EXPECT_TRUE(Engine::ParseParticleShape(Engine::ParticleShapeName(shape), parsed));
            EXPECT_EQ(parsed, shape);
        }
        // Starts as something other than Point so that a failed parse which reset the output would
        // be noticed. The template reader's way of keeping a default on an unknown name fits this
        // rule.
        ParticleShape untouched = ParticleShape::Cone;
        EXPECT_FALSE(Engine::ParseParticleShape("ring", untouched));
        EXPECT_EQ(untouched, ParticleShape::Cone);
    }
}
