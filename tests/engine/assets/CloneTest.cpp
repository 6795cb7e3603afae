// Cloning live objects: current field values, internal references remapped, others kept.
#include <gtest/gtest.h>

#include "AssetTypes.h"

namespace
{
    using namespace AssetTest;

    // Starts each test with a live instance of unit.json, whose tree is a root with Body below it
    // and Head below Body.
    struct CloneTest : AssetFixture
    {
        Ptr<GameObject> original;

        void SetUp() override
        {
            // The base must run first: it registers Mover and Marker, which the template loaded on
            // the next line needs.
            AssetFixture::SetUp();
            original = assets.Instantiate(assets.LoadTemplate("templates/unit.json"), scene);
        }
    };

    // Changes the instance after it was built, on the root and on a child, so a clone made by
    // instantiating the template again would fail here.
    TEST_F(CloneTest, CopyTakesCurrentValuesNotAuthoredOnes)
    {
        Mover* mover = original->GetComponent<Mover>();
        mover->Speed = 9.0f;
        // The template authors two rows, so this one becomes the third, at index 2.
        mover->Table.push_back({5, 1.5f});
        mover->Gait = Mode::Walk;
        mover->SetEnabled(false);
        original->GetTransform().Find("Body")->Owner().GetComponent<Marker>()->Id = 42;

        Ptr<GameObject> copy = assets.Clone(*original);
        ASSERT_TRUE(copy);
        const Mover* copied = copy->GetComponent<Mover>();
        EXPECT_FLOAT_EQ(copied->Speed, 9.0f);
        ASSERT_EQ(copied->Table.size(), 3u);
        EXPECT_EQ(copied->Table[2].Level, 5);
        EXPECT_EQ(copied->Gait, Mode::Walk);
        EXPECT_FALSE(copied->Enabled());
        // Not touched above: authored values that were left alone must come along too.
        EXPECT_EQ(copied->Label, "hero");
        EXPECT_EQ(copy->GetTransform().Find("Body")->Owner().GetComponent<Marker>()->Id, 42);
        // Head is authored inactive, and the object's own active state is part of what is copied.
        EXPECT_FALSE(copy->GetTransform().Find("Body/Head")->Owner().ActiveSelf());
        EXPECT_EQ(copied->CreatedCount, 1);
    }

    // References to objects and components inside the cloned tree must lead to their counterparts
    // in the copy, not back to the original.
    TEST_F(CloneTest, InternalReferencesPointIntoTheCopy)
    {
        Ptr<GameObject> copy = assets.Clone(*original);
        const Mover* copied = copy->GetComponent<Mover>();
        GameObject& copiedBody = copy->GetTransform().Find("Body")->Owner();
        EXPECT_EQ(copied->Target.Get(), &copy->GetTransform().Find("Body/Head")->Owner());
        EXPECT_EQ(copied->Buddy.Get(), copiedBody.GetComponent<Marker>());
        // Goes the other way, from a descendant up: the Mover on Head targets the root of the
        // tree, which here has to be the copy's root.
        EXPECT_EQ(copied->Target->GetComponent<Mover>()->Target.Get(), copy.Get());
        EXPECT_TRUE(copied->TargetSetWhenCreated);
    }

    // Nothing in the copied tree corresponds to these targets, so the copy keeps the same
    // pointers. The shared_ptr comparisons check for the same asset instance, not for equal
    // contents.
    TEST_F(CloneTest, OutsideReferencesAndAssetsAreShared)
    {
        GameObject& outsider = scene.CreateObject("outsider");
        Marker& outsideMarker = outsider.AddComponent<Marker>();
        Mover* mover = original->GetComponent<Mover>();
        mover->Target = outsider.Self();
        mover->Buddy = PtrOf(&outsideMarker);

        Ptr<GameObject> copy = assets.Clone(*original);
        const Mover* copied = copy->GetComponent<Mover>();
        EXPECT_EQ(copied->Target.Get(), &outsider);
        EXPECT_EQ(copied->Buddy.Get(), &outsideMarker);
        EXPECT_EQ(copied->Config, mover->Config);
        EXPECT_EQ(copied->Spawn, mover->Spawn);
    }

    // Without a parent argument the copy becomes a root and must stay where the original is seen
    // in the world. With a parent it takes the original's local values and so moves with the new
    // parent.
    TEST_F(CloneTest, RootCopyKeepsWorldPoseAndParentedCopyKeepsLocalPose)
    {
        GameObject& holder = scene.CreateObject("holder");
        holder.GetTransform().LocalPosition = {0, 10, 0};
        original->GetTransform().SetParent(&holder.GetTransform(), true);
        // Read after the change of parent, so the comparison uses the pose the original has when
        // it is cloned.
        const glm::vec3 world = original->GetTransform().Position();

        Ptr<GameObject> rootCopy = assets.Clone(*original);
        EXPECT_EQ(rootCopy->GetTransform().Parent(), nullptr);
        // The holder sits 10 units up, so copying the local position to a root object would put it
        // 10 units too low.
        EXPECT_NEAR(glm::distance(rootCopy->GetTransform().Position(), world), 0.0f, 1e-4f);

        GameObject& other = scene.CreateObject("other");
        // A different offset from the holder's, so keeping the local pose and keeping the world
        // pose give different results for the child copy.
        other.GetTransform().LocalPosition = {-4, 0, 0};
        Ptr<GameObject> childCopy = assets.Clone(*original, &other.GetTransform());
        EXPECT_EQ(childCopy->GetTransform().LocalPosition, original->GetTransform().LocalPosition);
    }

    // A component whose type the registry does not know is skipped with a warning, while the other
    // components are still cloned.
    TEST_F(CloneTest, UnregisteredComponentIsLeftOutWithAWarning)
    {
        // Local to this test, so RegisterTestTypes cannot have registered it.
        struct Unregistered : Component
        {
        };
        original->AddComponent<Unregistered>();
        Ptr<GameObject> copy = assets.Clone(*original);
        EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
        EXPECT_NE(copy->GetComponent<Mover>(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unregistered type"));
    }
}
