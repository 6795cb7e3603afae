// The quick trigger verdict against the GJK distance test it stands in for: wherever it
// calls a pair, GJK must make the same call, and it may leave only close calls to GJK.
#include <algorithm>
#include <memory>
#include <random>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include "engine/physics/CoreOverlap.h"

namespace
{
    using Engine::CoreOverlap::Judge;
    using Engine::CoreOverlap::Verdict;

    bool GjkApart(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
    {
        // Distance works on the shapes without their margins and returns false when those cores
        // overlap. Apart therefore needs both a successful query and a gap wider than the two
        // margins; an overlap counts as touching.
        btGjkEpaSolver2::sResults found;
        return btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), found) &&
               found.distance > a.getMargin() + b.getMargin();
    }

    // Boxes as the collision world makes them: the margin kept within small boxes.
    std::unique_ptr<btBoxShape> Box(const btVector3& half)
    {
        auto box = std::make_unique<btBoxShape>(half);
        // The margin is capped at half the smallest half-extent, so some core is left inside it:
        // the sliver, with a half-extent of 0.01, gets at most 0.005. The min only lowers a margin
        // and never raises it.
        box->setMargin(std::min(box->getMargin(), 0.5f * half[half.minAxis()]));
        return box;
    }

    btTransform Pose(std::mt19937& random, float reach)
    {
        // One range serves both the four quaternion components and the position, so a placement
        // lies within reach of the origin on each axis.
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        btQuaternion turn(unit(random), unit(random), unit(random), unit(random));
        // Normalizing a quaternion of almost no length would divide by nearly zero; below a length
        // of 0.01 the identity is used instead.
        if (turn.length2() < 1e-4f)
            turn = btQuaternion::getIdentity();
        return btTransform(turn.normalized(), btVector3(unit(random), unit(random), unit(random)) * reach);
    }

    TEST(CoreOverlap, EveryCallItMakesIsTheCallGjkMakes)
    {
        btCapsuleShape unit(0.45f, 1.1f);
        btCapsuleShape crowd(0.3f, 0.8f);
        btSphereShape ball(0.5f);
        const auto zone = Box({0.75f, 2.5f, 0.7f});
        const auto hydrant = Box({0.2f, 0.45f, 0.2f});
        const auto sliver = Box({1.0f, 0.01f, 1.0f});
        struct Pairing
        {
            const char* Name;
            const btConvexShape* A;
            const btConvexShape* B;
            float Reach;  // of the random placements; about where the pair starts to touch
        };
        const Pairing pairings[] = {
            {"capsule, capsule", &unit, &crowd, 1.6f},     {"capsule, sphere", &crowd, &ball, 1.4f},
            {"sphere, capsule", &ball, &unit, 1.6f},       {"capsule, zone box", &unit, zone.get(), 3.2f},
            {"zone box, capsule", zone.get(), &crowd, 3.0f}, {"capsule, small box", &crowd, hydrant.get(), 1.3f},
            {"capsule, thin box", &unit, sliver.get(), 2.0f}, {"sphere, box", &ball, zone.get(), 3.0f},
        };
        // A fixed seed makes the placements repeatable, so the number printed on failure points to
        // the same case on the next run.
        std::mt19937 random(7);
        for (const Pairing& p : pairings)
        {
            SCOPED_TRACE(p.Name);
            int called = 0;
            int apart = 0;
            const int tries = 4000;
            for (int i = 0; i < tries; ++i)
            {
                // The first shape stays near the origin and the second ranges over the pair's
                // Reach, so that touching and separated placements both come up often.
                const btTransform a = Pose(random, 0.2f);
                const btTransform b = Pose(random, p.Reach);
                const Verdict verdict = Judge(*p.A, a, *p.B, b);
                // Unsure cannot be a wrong answer, as it defers to GJK. It costs only through the
                // count of calls checked after the loop.
                if (verdict == Verdict::Unsure)
                    continue;
                ++called;
                apart += verdict == Verdict::Apart;
                // ASSERT stops at the first disagreement instead of reporting thousands of them.
                ASSERT_EQ(verdict == Verdict::Apart, GjkApart(*p.A, a, *p.B, b)) << "placement " << i;
            }
            // Both answers occur, and GJK is left only the close calls.
            EXPECT_GT(apart, tries / 10);
            EXPECT_GT(called - apart, tries / 10);
            // 4000 * 97 / 100 = 3880, so fewer than 120 placements may be left to GJK. The two
            // checks above, at more than 400 each, keep a judge that gives one answer throughout
            // from passing.
            EXPECT_GT(called, tries * 97 / 100);
        }
    }

    TEST(CoreOverlap, ParallelAndCrossingAxesAndOtherShapes)
    {
        // The core is a segment from y = -1 to y = 1 and the radius 0.5 is its margin, so two of
        // these touch when their segments come closer than 1.0.
        btCapsuleShape capsule(0.5f, 2.0f);
        const btTransform upright = btTransform::getIdentity();
        struct Case
        {
            const char* Name;
            btTransform Other;
            Verdict Expected;
        };
        // A quarter turn about X lays the other capsule's axis along Z, across the upright one.
        const btQuaternion across(btVector3(1, 0, 0), SIMD_HALF_PI);
        // The 0.5 of height in the first two cases leaves the segments side by side, so only the x
        // offset counts. End to end, the segments take up 2 of the 3.1, leaving 1.1, more than the
        // margins. The crossing axes are at distance 0.
        const Case cases[] = {
            {"side by side, 0.9 apart", btTransform(btQuaternion::getIdentity(), {0.9f, 0.5f, 0}), Verdict::Touching},
            {"side by side, 1.1 apart", btTransform(btQuaternion::getIdentity(), {1.1f, 0.5f, 0}), Verdict::Apart},
            {"end to end, 3.1 apart", btTransform(btQuaternion::getIdentity(), {0, 3.1f, 0}), Verdict::Apart},
            {"axes crossing", btTransform(across, {0, 0.3f, 0}), Verdict::Touching},
            {"crossed, 1.05 apart", btTransform(across, {1.05f, 0, 0}), Verdict::Apart},
            {"exactly the margins apart", btTransform(btQuaternion::getIdentity(), {1.0f, 0, 0}), Verdict::Unsure},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(Judge(capsule, upright, capsule, c.Other), c.Expected);
        }
        // Shapes without a known core, and scaled ones, are always GJK's.
        btBoxShape box({1, 1, 1});
        // At 9 apart the answer would be obvious from distance, so Unsure shows that the kind of
        // shape is what rules the pair out.
        EXPECT_EQ(Judge(box, upright, box, btTransform(btQuaternion::getIdentity(), {9, 0, 0})), Verdict::Unsure);
        btCapsuleShape scaled(0.5f, 2.0f);
        scaled.setLocalScaling({2, 2, 2});
        EXPECT_EQ(Judge(scaled, upright, capsule, btTransform(btQuaternion::getIdentity(), {9, 0, 0})), Verdict::Unsure);
    }
}
