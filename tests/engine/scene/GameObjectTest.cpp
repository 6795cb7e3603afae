// Active flags, enable and disable hooks, and component lookups.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;
    using namespace SceneTest;

    struct GameObjectTest : ::testing::Test
    {
        // Destroyed after the scene, since the recorders write to it while the scene is torn down.
        Journal journal;
        Scene scene{"test"};
        GameObject& root = scene.CreateObject("root");
        GameObject& child = root.CreateChild("child");
        GameObject& leaf = child.CreateChild("leaf");
    };

    TEST_F(GameObjectTest, AddingAComponentRunsCreatedThenOnEnable)
    {
        leaf.AddComponent<Recorder>(journal, "a");
        EXPECT_EQ(journal, (Journal{"a.Created", "a.OnEnable"}));
    }

    TEST_F(GameObjectTest, ComponentOnAnInactiveObjectIsCreatedButNotEnabled)
    {
        // The parent is switched off and not leaf itself: an inactive ancestor is enough to hold
        // back OnEnable on a new component.
        child.SetActive(false);
        leaf.AddComponent<Recorder>(journal, "a");
        EXPECT_EQ(journal, (Journal{"a.Created"}));
        child.SetActive(true);
        // Created ran when the component was added. The enable hook that was held back runs once
        // the ancestor is active again.
        EXPECT_EQ(journal.back(), "a.OnEnable");
    }

    TEST_F(GameObjectTest, ActiveInHierarchyFollowsEveryAncestor)
    {
        root.SetActive(false);
        // ActiveSelf is the object's own flag and does not change with its ancestors.
        // ActiveInHierarchy also needs every ancestor to be active.
        EXPECT_TRUE(leaf.ActiveSelf());
        EXPECT_FALSE(leaf.ActiveInHierarchy());
        root.SetActive(true);
        leaf.SetActive(false);
        // The state passes only downwards: an inactive leaf leaves its parent active.
        EXPECT_TRUE(child.ActiveInHierarchy());
        EXPECT_FALSE(leaf.ActiveInHierarchy());
    }

    TEST_F(GameObjectTest, HooksRunOnlyWhereTheEffectiveStateChanges)
    {
        child.AddComponent<Recorder>(journal, "child");
        leaf.AddComponent<Recorder>(journal, "leaf");
        // leaf starts out inactive by its own flag, so switching the root off changes the
        // effective state of child but not that of leaf.
        leaf.SetActive(false);
        journal.clear();

        root.SetActive(false);  // leaf was already inactive
        EXPECT_EQ(journal, (Journal{"child.OnDisable"}));
        journal.clear();
        root.SetActive(false);  // no change
        leaf.SetActive(true);   // still under an inactive root
        EXPECT_TRUE(journal.empty());
        root.SetActive(true);
        // leaf's own flag was set while the root was inactive, so its hook runs only now, after
        // that of its parent.
        EXPECT_EQ(journal, (Journal{"child.OnEnable", "leaf.OnEnable"}));
    }

    TEST_F(GameObjectTest, DisablingAComponentRunsItsHookOnce)
    {
        auto& rec = leaf.AddComponent<Recorder>(journal, "a");
        journal.clear();
        rec.SetEnabled(false);
        // The second call changes nothing and must not write another OnDisable.
        rec.SetEnabled(false);
        EXPECT_FALSE(rec.IsActiveAndEnabled());
        // Switching the parent off and on would run both hooks on an enabled component. This one
        // is off by its own flag, so neither runs until SetEnabled(true) below.
        child.SetActive(false);  // already disabled: nothing more
        child.SetActive(true);
        rec.SetEnabled(true);
        EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"}));
    }

    TEST_F(GameObjectTest, HookThatReactivatesDuringDeactivationLeavesEveryComponentEnabled)
    {
        leaf.AddComponent<Recorder>(journal, "first");
        struct Flipper : Component
        {
            // Turns the object on again from inside its own deactivation, while that is still
            // going through the component list.
            void OnDisable() override { Owner().SetActive(true); }
        };
        leaf.AddComponent<Flipper>();
        leaf.AddComponent<Recorder>(journal, "last");
        journal.clear();
        leaf.SetActive(false);
        EXPECT_TRUE(leaf.ActiveSelf());
        // first is disabled, then Flipper's hook activates the object and first is enabled again.
        // last has no entry at all: the deactivation had not reached it and must not go on to
        // disable it on an active object.
        EXPECT_EQ(journal, (Journal{"first.OnDisable", "first.OnEnable"}));
    }

    TEST_F(GameObjectTest, ReparentingUnderAnInactiveObjectDisablesComponents)
    {
        GameObject& hidden = scene.CreateObject("hidden");
        hidden.SetActive(false);
        leaf.AddComponent<Recorder>(journal, "a");
        journal.clear();
        // No active flag changes here. The new parent alone makes leaf inactive in the hierarchy,
        // and that must run the hook just as SetActive would.
        leaf.GetTransform().SetParent(&hidden.GetTransform());
        EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
    }

    TEST_F(GameObjectTest, ComponentsAreFoundOnSelfParentsAndActiveDescendants)
    {
        auto& onRoot = root.AddComponent<Marker>();
        auto& onLeaf = leaf.AddComponent<Marker>();
        auto& other = leaf.AddComponent<OtherMarker>();
        EXPECT_EQ(leaf.GetComponent<Marker>(), &onLeaf);
        EXPECT_EQ(child.GetComponent<Marker>(), nullptr);
        EXPECT_EQ(child.GetComponentInParent<Marker>(), &onRoot);
        // The search upwards begins with the object itself, so leaf finds its own component. The
        // search downwards from child reaches its descendants.
        EXPECT_EQ(leaf.GetComponentInParent<OtherMarker>(), &other);
        EXPECT_EQ(root.GetComponentInParent<OtherMarker>(), nullptr);
        EXPECT_EQ(child.GetComponentInChildren<Marker>(), &onLeaf);

        std::vector<Marker*> all;
        root.GetComponentsInChildren(all);
        // The object's own component comes before those of its descendants.
        EXPECT_EQ(all, (std::vector<Marker*>{&onRoot, &onLeaf}));

        leaf.SetActive(false);
        EXPECT_EQ(child.GetComponentInChildren<Marker>(), nullptr);
        // Inactive descendants are skipped unless the argument asks for them.
        EXPECT_EQ(child.GetComponentInChildren<Marker>(true), &onLeaf);
        all.clear();
        root.GetComponentsInChildren(all);
        EXPECT_EQ(all, (std::vector<Marker*>{&onRoot}));
    }
}
