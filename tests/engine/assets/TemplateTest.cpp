// Template instantiation: field kinds, references inside the tree, nested templates, poses.
#include <gtest/gtest.h>

#include "AssetTypes.h"

namespace
{
    using namespace AssetTest;

    // Compares axis by axis with a tolerance of 0.0001, for vectors that went through rotations or
    // parent transforms and may carry rounding errors.
    void ExpectNear(const glm::vec3& a, const glm::vec3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    using TemplateTest = AssetFixture;

    // Reads unit.json, which authors a value for the kinds of field Mover has, and checks them one
    // after the other.
    TEST_F(TemplateTest, InstantiateReadsEveryFieldKind)
    {
        Ptr<GameObject> unit = assets.Instantiate(assets.LoadTemplate("templates/unit.json"), scene);
        ASSERT_TRUE(unit);
        const Mover* mover = unit->GetComponent<Mover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_FLOAT_EQ(mover->Speed, 4.0f);
        EXPECT_EQ(mover->Count, 3);
        EXPECT_TRUE(mover->Flag);
        EXPECT_EQ(mover->Label, "hero");
        ExpectNear(mover->Offset, {0.5f, 0, -1});
        EXPECT_FLOAT_EQ(mover->Tint.r, 1.0f);
        // The colour has 8-bit channels: 128 of 255 is about 0.50196. The tight tolerance tells it
        // from a plain 0.5.
        EXPECT_NEAR(mover->Tint.g, 128.0f / 255.0f, 1e-6f);
        EXPECT_FLOAT_EQ(mover->Tint.b, 0.0f);
        EXPECT_FLOAT_EQ(mover->Tint.a, 1.0f);
        // Checks the rotation by what it does to a vector, because a quaternion and its negative
        // mean the same turn. A turn of 45 degrees about Y takes +Z to halfway between +X and +Z.
        ExpectNear(mover->Turn * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
        EXPECT_EQ(mover->Gait, Mode::Run);
        EXPECT_EQ(mover->Steps, (std::vector<int>{1, 2}));
        ASSERT_EQ(mover->Points.size(), 2u);
        EXPECT_EQ(mover->Points[1], glm::vec2(3, 4));
        ASSERT_EQ(mover->Table.size(), 2u);
        EXPECT_EQ(mover->Table[1].Level, 2);
        EXPECT_FLOAT_EQ(mover->Table[0].Points, 10.5f);
        EXPECT_EQ(mover->Spawn, assets.LoadTemplate("templates/prop.json"));
        // No record at any level: a valid template must not cause warnings either.
        EXPECT_TRUE(log.Records().empty()) << AllMessages();
    }

    // Two instances of one template stand in the same scene under the same names, so a reference
    // resolved by searching the scene could end in the wrong tree.
    TEST_F(TemplateTest, ReferencesPointIntoTheNewTreeBeforeCreatedRuns)
    {
        auto tpl = assets.LoadTemplate("templates/unit.json");
        Ptr<GameObject> a = assets.Instantiate(tpl, scene);
        Ptr<GameObject> b = assets.Instantiate(tpl, scene);
        const Mover* mover = b->GetComponent<Mover>();
        GameObject* head = scene.Find("Unit/Body/Head");
        ASSERT_NE(head, nullptr);
        // The target must be the Head below b. The next check rules out the one below a, which has
        // the same path.
        EXPECT_EQ(mover->Target.Get(), &b->GetTransform().Find("Body/Head")->Owner());
        EXPECT_NE(mover->Target.Get(), &a->GetTransform().Find("Body/Head")->Owner());
        EXPECT_EQ(mover->Buddy.Get(), b->GetTransform().Find("Body")->Owner().GetComponent<Marker>());
        EXPECT_EQ(mover->Buddy->Id, 7);
        EXPECT_TRUE(mover->TargetSetWhenCreated);
        EXPECT_EQ(mover->CreatedCount, 1);

        // "" is the template root; the head's own Mover is authored disabled on an inactive object.
        const Mover* headMover = mover->Target->GetComponent<Mover>();
        EXPECT_EQ(headMover->Target.Get(), b.Get());
        EXPECT_FALSE(headMover->Enabled());
        EXPECT_FALSE(mover->Target->ActiveSelf());
    }

    // Without a pose the instance takes the one authored in the template. With a parent, a
    // position and a rotation it is placed at that world pose instead.
    TEST_F(TemplateTest, AuthoredPoseOrWorldPoseIsApplied)
    {
        auto tpl = assets.LoadTemplate("templates/unit.json");
        Ptr<GameObject> authored = assets.Instantiate(tpl, scene);
        ExpectNear(authored->GetTransform().Position(), {1, 2, 3});
        ExpectNear(authored->GetTransform().Forward(), {1, 0, 0});
        ExpectNear(authored->GetTransform().Find("Body")->LocalScale, {2, 2, 2});

        GameObject& holder = scene.CreateObject("holder");
        holder.GetTransform().LocalPosition = {10, 0, 0};
        // The holder stands at x = 10, so reaching the world position (0, 0, 5) takes a local x of
        // -10. Were the position taken as local, the object would end up at (10, 0, 5).
        Ptr<GameObject> placed = assets.Instantiate(tpl, holder.GetTransform(), {0, 0, 5}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(placed->GetTransform().Parent(), &holder.GetTransform());
        ExpectNear(placed->GetTransform().Position(), {0, 0, 5});
        // The identity rotation replaces the authored one, under which the object faced +X.
        ExpectNear(placed->GetTransform().Forward(), {0, 0, 1});
    }

    // A template that nests others can give each a name, a pose and an active state of its own,
    // and its components can refer to objects that come from the nested templates.
    TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndResolveByName)
    {
        Ptr<GameObject> level = assets.Instantiate(assets.LoadTemplate("templates/level.json"), scene);
        ASSERT_TRUE(level);
        const auto& children = level->GetTransform().Children();
        // The children are read by index below: two nested props, then the object whose Mover
        // refers to the first of them.
        ASSERT_EQ(children.size(), 3u);
        GameObject& propA = children[0]->Owner();
        GameObject& propB = children[1]->Owner();
        EXPECT_EQ(propA.Name(), "PropA");
        EXPECT_EQ(propB.Name(), "prop");  // the file name when no name is authored
        ExpectNear(propA.GetTransform().LocalPosition, {5, 0, 0});
        ExpectNear(propB.GetTransform().Forward(), {0, 0, -1});
        EXPECT_FALSE(propB.ActiveSelf());
        EXPECT_EQ(propA.GetComponent<Marker>()->Id, 1);
        const Mover* watcher = children[2]->Owner().GetComponent<Mover>();
        // The target lies inside a nested template and has to be the instance made for this level.
        EXPECT_EQ(watcher->Target.Get(), &propA);
        EXPECT_EQ(watcher->Buddy.Get(), propA.GetComponent<Marker>());
    }

    // A null template, which is also what a failed load returns, gives an empty Ptr and leaves no
    // object behind in the scene.
    TEST_F(TemplateTest, EmptyTemplateGivesAnEmptyPtr)
    {
        EXPECT_FALSE(assets.Instantiate(nullptr, scene));
        EXPECT_EQ(scene.RootCount(), 0u);
    }
}
