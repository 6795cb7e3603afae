// The registry: who is stepped, joining and leaving, one-shot destruction, decals, and
// reading both components from a template.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/particles/GroundDecal.h"

#include "ParticleFixture.h"

namespace ParticleTest
{
    using Engine::GroundDecal;
    using Engine::ParticleSystem;

    using ParticleRegistryTest = ParticleFixture;

    // The fixture's constructor makes Registry current, so a system made through MakeSystem joins
    // it without being told where. No Step runs in this test: joining and leaving must both show
    // up immediately in Systems().
    TEST_F(ParticleRegistryTest, SystemsJoinWhenCreatedAndLeaveWhenDestroyed)
    {
        ParticleSystem& a = MakeSystem("A");
        ParticleSystem& b = MakeSystem("B");
        // ASSERT rather than EXPECT, because the next line indexes the list and must not run on an
        // empty one.
        ASSERT_EQ(Registry.Systems().size(), 2u);
        EXPECT_EQ(Registry.Systems()[0], &a);

        Engine::Destroy(a.Owner().Self());

        ASSERT_EQ(Registry.Systems().size(), 1u);
        EXPECT_EQ(Registry.Systems()[0], &b);
    }

    TEST_F(ParticleRegistryTest, StepSimulatesOnlyPlayingSystemsOnActiveObjects)
    {
        ParticleSystem& shown = MakeSystem("Shown");
        ParticleSystem& hidden = MakeSystem("Hidden");
        for (ParticleSystem* system : {&shown, &hidden})
        {
            // Three steps of 0.1 s reach 0.3 s, past the 0.25 s lifetime, so a system that is
            // stepped loses its whole burst while a frozen one keeps all 3.
            system->BurstCount = 3;
            system->Lifetime = 0.25f;
            system->Play();
        }
        // Deactivated only after Play, so its burst already exists and there is something to
        // freeze.
        hidden.Owner().SetActive(false);

        Run(3);

        EXPECT_TRUE(shown.Particles().empty());
        EXPECT_EQ(hidden.Particles().size(), 3u);  // frozen while inactive
        // The total includes particles of inactive systems: 0 from Shown plus 3 from Hidden.
        EXPECT_EQ(Registry.ParticleCount(), 3u);
    }

    TEST_F(ParticleRegistryTest, NonPositiveOrNonFiniteStepsDoNothing)
    {
        ParticleSystem& system = MakeSystem();
        system.Play();
        Registry.Step(0.0f);
        Registry.Step(-1.0f);
        // NaN compares false with everything, so a guard written only as dt <= 0 would let it
        // through and poison the clock.
        Registry.Step(std::nanf(""));
        EXPECT_EQ(system.TimeSincePlay(), 0.0f);
    }

    // Destruction needs all three conditions: DestroyWhenDone set, played, and finished. Kept
    // lacks the first and Idle the second, so both remain.
    TEST_F(ParticleRegistryTest, FinishedOneShotEffectsDestroyTheirObject)
    {
        ParticleSystem& oneShot = MakeSystem("OneShot");
        oneShot.DestroyWhenDone = true;
        oneShot.Lifetime = 0.2f;
        ParticleSystem& kept = MakeSystem("Kept");
        kept.Lifetime = 0.2f;
        ParticleSystem& idle = MakeSystem("Idle");
        idle.DestroyWhenDone = true;  // never played: stays
        // Taken before the run because the reference oneShot dangles once its object is destroyed;
        // the Ptr can still be asked and then tests false.
        Engine::Ptr<Engine::GameObject> oneShotObject = oneShot.Owner().Self();
        oneShot.Play();
        kept.Play();

        // At 0.1 s the particles are half-way through their 0.2 s life; the second step brings
        // them to 0.2 s, which ends the effect and removes the object within that same Run.
        Run(1);
        EXPECT_TRUE(oneShotObject);
        Run(1);

        EXPECT_FALSE(oneShotObject);
        // Kept has finished playing but is still registered: a system leaves when it is destroyed,
        // not when it runs out of particles.
        EXPECT_EQ(Registry.Systems().size(), 2u);
        EXPECT_NE(Scene.Find("Kept"), nullptr);
        EXPECT_NE(Scene.Find("Idle"), nullptr);
    }

    TEST_F(ParticleRegistryTest, ARegistryDestroyedFirstLetsItsMembersGo)
    {
        auto registry = std::make_unique<Engine::ParticleSystems>();
        // The system made next joins this short-lived registry instead of the fixture's, so that
        // its registry can die before it does.
        Engine::ParticleSystems::SetCurrent(registry.get());
        ParticleSystem& system = MakeSystem();
        registry.reset();

        // Replaces the current pointer, which was last set to the registry just freed, before
        // anything else is destroyed.
        Engine::ParticleSystems::SetCurrent(&Registry);
        Engine::Destroy(system.Owner().Self());  // must not reach the freed registry
        EXPECT_TRUE(Registry.Systems().empty());
    }

    TEST_F(ParticleRegistryTest, ShowOnPlayDecalStaysHiddenUntilItsParticlesPlayThenFadesIn)
    {
        Engine::GameObject& puddle = Scene.CreateObject("Puddle");
        puddle.GetTransform().LocalPosition = {1.0f, 9.23f, 2.0f};
        puddle.GetTransform().LocalScale = glm::vec3(2.0f);
        auto& splash = puddle.AddComponent<ParticleSystem>();
        auto& decal = puddle.AddComponent<GroundDecal>();
        decal.Tint = {0.2f, 0.6f, 0.1f, 0.8f};
        decal.Radius = 0.75f;
        decal.Height = 0.05f;
        decal.ShowOnPlay = true;
        decal.FadeIn = 0.4f;

        // Time passes before Play to show that the fade clock does not run while the decal is
        // hidden.
        Run(2);
        EXPECT_FALSE(decal.IsShown());
        EXPECT_EQ(decal.ShownTime(), 0.0f);

        splash.Play();
        Run(2);

        EXPECT_TRUE(decal.IsShown());
        // Two steps give 0.2 s of the 0.4 s fade, a factor of 0.5, times the tint's alpha of 0.8.
        EXPECT_NEAR(decal.CurrentColor().a, 0.4f, 1e-5f);  // half-way through the fade-in
        EXPECT_FLOAT_EQ(decal.WorldRadius(), 1.5f);
        // Height is added in world units and not scaled: 9.23 + 0.05 = 9.28, where the object's
        // scale of 2 would have given 9.33. The radius does scale, 0.75 * 2 = 1.5.
        EXPECT_EQ(decal.WorldCenter(), glm::vec3(1.0f, 9.28f, 2.0f));
        puddle.GetTransform().LocalScale = glm::vec3(0.0f);
        EXPECT_EQ(decal.WorldRadius(), 0.0f);  // a puddle shrunk away leaves no disc
    }

    TEST_F(ParticleRegistryTest, BothComponentsAreReadFromATemplateAndBadValuesAreLogged)
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("vardok-particles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the template is loaded.
        std::ofstream(root / "templates" / "puddle.json") << R"({
            "name": "Puddle",
            "components": [
                {"type": "ParticleSystem", "burstCount": 7, "lifetime": 0.8, "startSpeed": [2, 3], "shape": "ring",
                 "startColor": "#ff000080", "colorOverLife": [{"time": 1, "color": "#00000000"}, {"time": 0, "color": "#ffffff"}],
                 "gravity": 4, "maxParticles": -3, "destroyWhenDone": true},
                {"type": "GroundDecal", "color": "#336633", "radius": 1.2, "softness": 3, "showOnPlay": true}
            ]
        })";
        Engine::AssetDatabase assets(root.string());
        // Must come before Instantiate, which has to find both component types by their names in
        // the JSON.
        Engine::RegisterParticleTypes(assets.Types());
        Engine::ScopedLogCapture log;

        Engine::Ptr<Engine::GameObject> object = assets.Instantiate(assets.LoadTemplate("templates/puddle.json"), Scene);
        // Removed before the assertions, since a failing ASSERT returns from the test and would
        // leave the directory behind.
        std::filesystem::remove_all(root);

        ASSERT_TRUE(object);
        const auto* system = object->GetComponent<ParticleSystem>();
        const auto* decal = object->GetComponent<GroundDecal>();
        ASSERT_NE(system, nullptr);
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(system->BurstCount, 7);
        EXPECT_EQ(system->StartSpeed, glm::vec2(2.0f, 3.0f));
        EXPECT_EQ(system->Shape, Engine::ParticleShape::Point);  // unknown shape kept the default
        // The negative count of -3 becomes 0 and is reported, as checked below; the softness of 3
        // is likewise brought down to 1.
        EXPECT_EQ(system->MaxParticles, 0);
        EXPECT_TRUE(system->DestroyWhenDone);
        ASSERT_EQ(system->ColorOverLife.size(), 2u);
        EXPECT_EQ(system->ColorOverLife.front().Time, 0.0f);  // keys sorted by time
        EXPECT_FLOAT_EQ(decal->Radius, 1.2f);
        EXPECT_EQ(decal->Softness, 1.0f);
        EXPECT_TRUE(decal->ShowOnPlay);
        EXPECT_EQ(Registry.Systems().size(), 1u);
        EXPECT_EQ(Registry.Decals().size(), 1u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "unknown \"shape\" \"ring\""));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"maxParticles\" must not be negative"));
    }
}
