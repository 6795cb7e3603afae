// Death of a crowd unit: the pulse is the player's alone, the death effect stays behind as
// a puddle, and the unit stops being a crowd unit.
#include "CrowdFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/crowd/CrowdUnitDestructor.h"
#include "gameplay/effects/Puddle.h"
#include "gameplay/progression/DestroySignal.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/unit/Player.h"

namespace CrowdTest
{
    namespace
    {
        using Modules::Vardok::Components::DestroySignal;
        using Modules::Vardok::Crowd::Systems::CrowdUnitDestructor;
        using Modules::Vardok::Unit::Components::Puddle;
        using Puddles = Ecs::Filter<Ecs::Inc<Puddle, ObjectView, Modules::LevelSpawner::LevelEntityTag>>;

        // The destructor is the only gameplay system here, so tests play the killer by putting a
        // DestroySignal on a victim and stepping once.
        struct CrowdDestructorTest : CrowdFixture
        {
            CrowdDestructorTest()
            {
                Ground(40.0f);
                Pipe.Add<CrowdUnitDestructor>();
                // Registered after the destructor, so the signal is still present when the
                // destructor runs and is gone before a later step could kill again.
                Pipe.OneFrame<DestroySignal>();
                Pipe.Init();
            }

            // A crowd unit with an animator and a death effect one unit above its feet.
            Ecs::Entity Victim(const glm::vec3& position)
            {
                const Ecs::Entity walker = Walker(position);
                Engine::GameObject& object = AgentOf(walker).Owner();
                CrowdUnit& unit = walker.Get<CrowdUnit>();
                unit.Animator = Engine::PtrOf(&object.AddComponent<Engine::Animator>());
                // The effect sits on a child object and so starts out attached to the body, which
                // is what makes its later move to the scene root observable.
                Engine::GameObject& death = object.CreateChild("death");
                death.GetTransform().LocalPosition = {0.0f, 1.0f, 0.0f};
                unit.OnDeath = Engine::PtrOf(&death.AddComponent<Engine::ParticleSystem>());
                return walker;
            }

            // Both kinds of killer are ordinary fighters; the Player component alone tells them
            // apart. The spot is on the 40 wide ground, well away from the victims.
            Ecs::Entity Killer(bool player)
            {
                const Ecs::Entity killer = Fighter({15.0f, GroundY, 15.0f});
                // Get adds the component when it is missing, so the bare call is enough to mark
                // the entity.
                if (player)
                    killer.Get<Modules::Vardok::Player::Components::Player>();
                return killer;
            }
        };

        TEST_F(CrowdDestructorTest, OnlyAKillByThePlayerGivesASoftPulseWhenVibrationIsOn)
        {
            struct Case
            {
                const char* Name;
                bool ByPlayer;
                // When false, the killer is destroyed after the signal names it, so the destructor
                // meets a handle to a dead entity.
                bool KillerAlive;
                bool Vibration;
                bool Pulse;
            };
            // A pulse needs a player, still alive, with vibration on. The first row meets all
            // three conditions and each other row breaks exactly one.
            const Case cases[] = {
                {"player, vibration on", true, true, true, true},
                {"player, vibration off", true, true, false, false},
                {"enemy", false, true, true, false},
                {"player destroyed meanwhile", true, false, true, false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.Name);
                // The recorder is shared by all cases; without clearing it, the pulse of the first
                // case would be counted in the next.
                Haptics->Clear();
                // This is a static setting that outlasts a case, so each case sets it explicitly.
                Modules::VibroService::VibroSettings::VibroEnabled = c.Vibration;
                const Ecs::Entity victim = Victim({0.0f, GroundY, 0.0f});
                const Ecs::Entity killer = Killer(c.ByPlayer);
                victim.Get<DestroySignal>().Destroyer = killer;
                // Done after the signal is filled in and before the step, which makes the stored
                // handle stale at the moment it is read.
                if (!c.KillerAlive)
                    killer.Destroy();
                Pipe.Step();
                EXPECT_FALSE(victim.Has<CrowdUnit>()) << "it is dead whoever killed it";
                // Stops the test on a wrong count, since front() below needs at least one recorded
                // call.
                ASSERT_EQ(Haptics->Calls().size(), c.Pulse ? 1u : 0u);
                if (c.Pulse)
                {
                    EXPECT_EQ(Haptics->Calls().front().Kind, Engine::HapticKind::Soft);
                }
            }
        }

        TEST_F(CrowdDestructorTest, DeathEffectPlaysWhereItIsAndStaysAsAPuddleOfTheLevel)
        {
            const Ecs::Entity victim = Victim({2.0f, GroundY, 3.0f});
            // A copy, not a reference: the component is removed at death, while the agent,
            // animator and effect it points to are inspected afterwards.
            const CrowdUnit unit = victim.Get<CrowdUnit>();
            // Taken while the effect is still a child of the body, to show that detaching it does
            // not shift it in the world.
            const glm::vec3 effectAt = unit.OnDeath->GetTransform().Position();
            // Two idle steps move the clock off zero, so a puddle time that was never filled in
            // cannot pass for the time of death.
            Pipe.Step();
            Pipe.Step();
            victim.Get<DestroySignal>().Destroyer = Killer(false);
            Pipe.Step();
            // Read before the next step moves the clock on, so it is the time at which the
            // destructor ran.
            const float deathTime = Pipe.Time.Time;
            // One more frame shows that the puddle keeps its time of death and that no second
            // puddle appears.
            Pipe.Step();

            EXPECT_TRUE(unit.OnDeath->HasPlayed());
            EXPECT_EQ(unit.OnDeath->GetTransform().Parent(), nullptr) << "moved to the scene root";
            EXPECT_LT(glm::distance(unit.OnDeath->GetTransform().Position(), effectAt), 1e-4f);
            EXPECT_FALSE(unit.Agent->Enabled());
            EXPECT_FALSE(unit.Animator->Enabled());
            EXPECT_FALSE(victim.Has<CrowdUnit>());
            EXPECT_TRUE(victim.IsAlive()) << "the body stays until the level goes";

            Puddles& puddles = Pipe.World.GetFilter<Puddles>();
            ASSERT_EQ(puddles.Count(), 1);
            EXPECT_GT(deathTime, 0.0f);
            EXPECT_FLOAT_EQ(puddles.Get1(0).Time, deathTime) << "the game time of the death frame";
            // The puddle's view points at the effect's object and not at the body, so whatever
            // treats the puddle later acts on the effect alone.
            EXPECT_EQ(puddles.Get2(0).SceneObject.Get(), &unit.OnDeath->Owner());
            EXPECT_EQ(puddles.Get2(0).Transform, &unit.OnDeath->GetTransform());
        }

        // The bare walker gets neither animator nor death effect. The rest of the death must still
        // happen: the unit leaves the crowd and the player's kill gives its pulse.
        TEST_F(CrowdDestructorTest, UnitWithoutDeathEffectLeavesNoPuddle)
        {
            const Ecs::Entity victim = Walker({0.0f, GroundY, 0.0f});
            victim.Get<DestroySignal>().Destroyer = Killer(true);
            Pipe.Step();
            EXPECT_FALSE(victim.Has<CrowdUnit>());
            EXPECT_EQ(Pipe.World.GetFilter<Puddles>().Count(), 0);
            EXPECT_EQ(Haptics->Calls().size(), 1u);
        }
    }
}
