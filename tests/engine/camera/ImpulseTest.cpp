// Camera impulses: the envelope, the shake of the main camera and its end.
#include <algorithm>

#include "CameraFixture.h"
#include "engine/camera/ImpulseSource.h"

namespace
{
    using namespace CameraTest;
    using Engine::ImpulseDefinition;

    TEST(ImpulseDefinitionTest, EnvelopeRisesHoldsAndFades)
    {
        ImpulseDefinition d;
        d.AttackTime = 0.1f;
        d.SustainTime = 0.2f;
        d.DecayTime = 0.4f;
        struct Case
        {
            float Age;
            float Envelope;
        };
        // The envelope rises until 0.1, holds until 0.3 and fades until 0.7. Age 0.05 is halfway
        // up, and age 0.5 is halfway down: (0.7 - 0.5) / 0.4 = 0.5. Before the start and after the
        // end it is 0.
        const Case cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f},
                              {0.25f, 1.0f}, {0.5f, 0.5f}, {0.7f, 0.0f},  {2.0f, 0.0f}};
        for (const Case& c : cases)
            EXPECT_NEAR(d.Envelope(c.Age), c.Envelope, 1e-5f) << "age " << c.Age;
        EXPECT_FLOAT_EQ(d.Duration(), 0.7f);

        // A steady push follows the envelope alone.
        d.Frequency = 0.0f;
        // Age 0.25 lies in the hold, and a frequency of 0 takes out the oscillation, which leaves
        // the envelope's 1.
        EXPECT_FLOAT_EQ(d.Signal(0.25f), 1.0f);
        d.SustainTime = -1.0f; // bad data counts as none
        // A negative sustain adds nothing instead of shortening the rest: 0.1 + 0 + 0.4.
        EXPECT_FLOAT_EQ(d.Duration(), 0.5f);
    }

    class ImpulseTest : public CameraFixture
    {
    protected:
        // Follower is the object that carries both the virtual camera and its framing body. The
        // brain copies its pose and adds the shake to the main camera only, which is why Shake can
        // subtract the two.
        ImpulseTest()
        {
            Engine::GameObject& hero = MakeTarget("Hero", {0.0f, 9.23f, 0.0f});
            Follower = &MakeFollower("Follow", hero, 20.0f, 45.0f).Owner().GetComponent<Engine::VirtualCamera>()->Owner();
            Source = &World.CreateObject("Shaker").AddComponent<Engine::ImpulseSource>();
        }

        // The main camera's displacement from the unshaken pose.
        [[nodiscard]] glm::vec3 Shake() const { return MainTransform().Position() - Follower->GetTransform().Position(); }

        Engine::GameObject* Follower = nullptr;
        Engine::ImpulseSource* Source = nullptr;
    };

    TEST_F(ImpulseTest, AShakeOfTheGivenGainDecaysToNothingAfterSustainAndDecay)
    {
        // Settles the camera first, so the frames counted below belong to the impulse alone.
        Step();
        Source->Definition.AmplitudeGain = 0.8f;
        Source->Definition.SustainTime = 0.05f;
        Source->Definition.DecayTime = 0.3f;
        Source->GenerateImpulse();
        EXPECT_EQ(Impulses.Count(), 1u);

        float peak = 0.0f;
        // Rounded up to whole frames. The loop runs one frame fewer, and the single step after it
        // carries the impulse to its end, where it must be gone from the list.
        const int frames = static_cast<int>(std::ceil(Source->Definition.Duration() / Frame));
        for (int i = 0; i < frames - 1; ++i)
        {
            Step();
            const glm::vec3 shake = Shake();
            // The default push is vertical, so nothing may show on the other two axes.
            EXPECT_NEAR(shake.x, 0.0f, 1e-5f);
            EXPECT_NEAR(shake.z, 0.0f, 1e-5f);
            peak = std::max(peak, std::abs(shake.y));
        }
        EXPECT_GT(peak, 0.7f);
        // The gain of 0.8 is the ceiling of the shake, while the check above it makes sure that
        // the shake comes close to it.
        EXPECT_LE(peak, 0.8f + 1e-5f);
        Step();
        EXPECT_EQ(Impulses.Count(), 0u);
        ExpectVec(Shake(), {0.0f, 0.0f, 0.0f});
    }

    TEST_F(ImpulseTest, ForceAndVelocityScaleTheShakeAndImpulsesAdd)
    {
        Source->Definition.Frequency = 0.0f; // a steady push: the displacement is exact
        Source->GenerateImpulse(2.0f);
        Source->GenerateImpulseWithVelocity({1.0f, 0.0f, 0.0f});
        Step();
        // The force of 2 doubles the default downward push to (0, -2, 0). The given velocity (1,
        // 0, 0) replaces that default for the second impulse, and the two displacements add up.
        ExpectVec(Shake(), {1.0f, -2.0f, 0.0f});
    }

    TEST_F(ImpulseTest, TheShakeNeverMovesTheVirtualCamera)
    {
        Step();
        const glm::vec3 rest = Follower->GetTransform().Position();
        Source->Definition.Frequency = 0.0f;
        Source->GenerateImpulse();
        Step(5);
        ExpectVec(Follower->GetTransform().Position(), rest);
        // The main camera is still displaced while the follower rests. Without this check the test
        // would also pass if there were no shake at all.
        EXPECT_GT(glm::length(Shake()), 0.5f);
    }
}
