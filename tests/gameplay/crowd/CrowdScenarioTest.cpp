// The authored crowd on a small level: it wanders, and the crowd units near a fighting
// unit run away from it.
#include <algorithm>

#include "CrowdFixture.h"
#include "gameplay/crowd/CrowdSpawner.h"
#include "gameplay/crowd/CrowdUnitMoveEffector.h"
#include "gameplay/crowd/CrowdUnitMover.h"

namespace CrowdTest
{
    namespace
    {
        using namespace Modules::Vardok::Crowd::Systems;

        // Length of one simulated frame, also the divisor Run uses to turn seconds into a frame
        // count.
        constexpr float Dt = 1.0f / 60.0f;

        // Spawner, mover and move effector run together on the authored config, so a result here
        // depends on all three: the spawner creates the units, the mover gives them destinations,
        // and the effector turns the agents' motion into the "run" flag.
        struct CrowdScenarioTest : CrowdFixture
        {
            std::shared_ptr<CrowdConfig> Authored;

            CrowdScenarioTest()
            {
                Authored = Assets.LoadConfig<CrowdConfig>(ConfigPath);
                Ground(24.0f);
                Pipe.Add<CrowdSpawner>(Authored);
                Pipe.Add<CrowdUnitMover>(Authored, 0.07f);
                Pipe.Add<CrowdUnitMoveEffector>();
                Pipe.Init();
            }

            // Advances by whole frames instead of one long step, so the mover gets its regular
            // checks in between.
            void Run(float seconds)
            {
                // Adding 0.5 rounds to the nearest frame. Without it a quotient just under 60
                // would be cut to 59; 1.0 s gives 60 frames and 2.0 s gives 120.
                for (int i = 0, frames = static_cast<int>(seconds / Dt + 0.5f); i < frames; ++i)
                    Frame(Dt);
            }

            static bool Running(Ecs::Entity crowd) { return crowd.Get<CrowdUnit>().Animator->GetBool("run"); }
        };

        TEST_F(CrowdScenarioTest, CrowdUnitsNearAFightingUnitRunAwayFromIt)
        {
            ASSERT_NE(Authored, nullptr);
            const float range = Authored->RunAwayRange;
            const Ecs::Entity fighter = Fighter({0.0f, GroundY, 0.0f});
            EnterPlay();
            // The spawner acts on the state entry during a frame, so the crowd can be collected
            // only after this one.
            Frame(Dt);
            const std::vector<Ecs::Entity> crowd = Crowd();
            ASSERT_EQ(static_cast<int>(crowd.size()), Authored->NumberOfUnit);

            std::vector<std::pair<Ecs::Entity, float>> near;
            // Keeps the starting distance with each unit, because the later check measures the
            // gain against it.
            for (Ecs::Entity c : crowd)
                if (const float d = glm::distance(PositionOf(c), PositionOf(fighter)); d < range)
                    near.emplace_back(c, d);
            // Guards the loop below, which would pass without checking anything if no unit had
            // started in range.
            ASSERT_GE(near.size(), 3u) << "the level is small enough to start some crowd units in range";

            Run(1.0f);
            for (const auto& [c, start] : near)
            {
                const glm::vec3 away = PositionOf(c) - PositionOf(fighter);
                EXPECT_GT(glm::length(away), start + 1.0f) << "started " << start << " away";
                // A positive dot product means the velocity still has a part pointing away from
                // the fighter; the course need not be exactly radial.
                EXPECT_GT(glm::dot(AgentOf(c).Velocity(), away), 0.0f) << "still heading away";
                EXPECT_TRUE(Running(c));
            }

            // Once the first flight is over, wanderers that come near turn back at once.
            Run(1.0f);
            // Starting at the range makes the final check hold even when no wanderer comes near
            // during the two seconds.
            float closest = range;
            for (int frame = 0; frame < 120; ++frame)
            {
                Frame(Dt);
                // Measured after each frame, since the closest approach may fall between the first
                // and the last one.
                for (Ecs::Entity c : crowd)
                    closest = std::min(closest, glm::distance(PositionOf(c), PositionOf(fighter)));
            }
            // The 1.5 units leave room for the way a wanderer covers before the next check and
            // while it turns round.
            EXPECT_GT(closest, range - 1.5f);
        }

        TEST_F(CrowdScenarioTest, WithNoFightingUnitTheCrowdWandersOverTheLevel)
        {
            EnterPlay();
            Frame(Dt);
            const std::vector<Ecs::Entity> crowd = Crowd();
            std::vector<glm::vec3> start;
            for (Ecs::Entity c : crowd)
                start.push_back(PositionOf(c));
            Run(2.0f);
            int moved = 0;
            int running = 0;
            for (std::size_t i = 0; i < crowd.size(); ++i)
            {
                const glm::vec3 p = PositionOf(crowd[i]);
                moved += glm::distance(p, start[i]) > 1.0f ? 1 : 0;
                running += Running(crowd[i]) ? 1 : 0;
                // The ground is 24 wide and centred on the origin, so its edge lies 12 away on
                // either axis.
                EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 12.0f) << "on the level";
            }
            // Multiplying before dividing keeps the integer arithmetic useful: 10 units give 30 /
            // 4 = 7. Not all units are required, as one may have wandered back close to its start.
            EXPECT_GE(moved, static_cast<int>(crowd.size()) * 3 / 4);
            EXPECT_GE(running, static_cast<int>(crowd.size()) / 2);
        }
    }
}
