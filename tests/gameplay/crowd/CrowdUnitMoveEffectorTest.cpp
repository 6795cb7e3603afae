// The crowd's run flag follows its agent's motion, and the authored controller runs with it.
#include "CrowdFixture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "gameplay/crowd/CrowdUnitMoveEffector.h"

namespace CrowdTest
{
    namespace
    {
        using Modules::Vardok::Crowd::Systems::CrowdUnitMoveEffector;

        // Walkers are built by hand instead of spawned, so an animator can be given to one and
        // withheld from another.
        struct CrowdEffectorTest : CrowdFixture
        {
            // Puts the authored controller on the walker's own object and stores the animator in
            // its CrowdUnit, where the effector finds it. The returned reference belongs to the
            // scene object.
            Engine::Animator& Animate(Ecs::Entity walker)
            {
                Engine::Animator& animator = AgentOf(walker).Owner().AddComponent<Engine::Animator>();
                animator.SetController(Assets.LoadConfig<Engine::AnimatorController>("animations/crowd.json"));
                walker.Get<CrowdUnit>().Animator = Engine::PtrOf(&animator);
                return animator;
            }
        };

        TEST_F(CrowdEffectorTest, RunIsSetWhileTheAgentMovesAndClearedWhenItStands)
        {
            Ground(40.0f);
            Pipe.Add<CrowdUnitMoveEffector>();
            Pipe.Init();
            const Ecs::Entity walker = Walker({-10.0f, GroundY, 0.0f});
            Engine::ScopedLogCapture log;  // the hand-made walker has no body for the clips to move
            Engine::Animator& animator = Animate(walker);
            Walker({0.0f, GroundY, 5.0f});  // no animator: left alone

            Frame(1.0f / 60.0f);
            EXPECT_FALSE(animator.GetBool("run")) << "no destination yet";

            ASSERT_TRUE(AgentOf(walker).SetDestination({10.0f, GroundY, 0.0f}));
            // Several frames give the agent time to get moving before the flag is read.
            for (int frame = 0; frame < 10; ++frame)
                Frame(1.0f / 60.0f);
            EXPECT_TRUE(animator.GetBool("run"));
            // A half-second step takes the controller through its change of state, which setting
            // the flag alone does not complete.
            animator.Step(0.5f, 0.5f);
            EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run")) << "the controller reads the flag";

            // The agent is halted without a new destination, and a single frame must be enough to
            // clear the flag.
            AgentOf(walker).SetStopped(true);
            Frame(1.0f / 60.0f);
            EXPECT_FALSE(animator.GetBool("run"));
            animator.Step(0.5f, 0.5f);
            EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
        }
    }
}
