// Immediate destruction: order of hooks, dead Ptrs, and destruction from inside hooks.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;
    using namespace SceneTest;

    struct DestroyTest : ::testing::Test
    {
        // Declared before the scene so that it is destroyed after it: the recorders still write
        // their last hooks while the scene goes down.
        Journal journal;
        Scene scene{"test"};
        GameObject& root = scene.CreateObject("root");
        GameObject& child = root.CreateChild("child");
        Recorder& rootRec = root.AddComponent<Recorder>(journal, "root");
        Recorder& childRec = child.AddComponent<Recorder>(journal, "child");

        // Adding the two recorders has already written their Created and OnEnable entries.
        // Clearing them leaves each test with only the hooks it causes.
        void SetUp() override { journal.clear(); }
    };

    TEST_F(DestroyTest, ChildrenGoFirstAndEveryPtrTestsFalse)
    {
        Ptr<GameObject> rootPtr = root.Self();
        Ptr<GameObject> childPtr = child.Self();
        Ptr<Recorder> recPtr = PtrOf(&childRec);
        Destroy(rootPtr);
        // The child is disabled and destroyed completely before the root's first hook runs, so a
        // parent's hooks never meet a half-destroyed child.
        EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.Destroyed", "root.OnDisable", "root.Destroyed"}));
        EXPECT_FALSE(rootPtr);
        EXPECT_FALSE(childPtr);
        EXPECT_FALSE(recPtr);
        EXPECT_EQ(recPtr.Get(), nullptr);
        EXPECT_EQ(scene.RootCount(), 0u);
    }

    TEST_F(DestroyTest, DestroyingADeadOrEmptyPtrDoesNothing)
    {
        Ptr<GameObject> childPtr = child.Self();
        Destroy(childPtr);
        // Drops the entries of the real destruction, so that anything found at the end comes from
        // the two calls below.
        journal.clear();
        Destroy(childPtr);
        Destroy(Ptr<GameObject>());
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(root.GetTransform().Children().empty());
    }

    TEST_F(DestroyTest, InactiveObjectGetsDestroyedWithoutOnDisable)
    {
        child.SetActive(false);
        // OnDisable ran when the object was deactivated and is cleared here. The destruction must
        // not run it a second time.
        journal.clear();
        Destroy(child.Self());
        EXPECT_EQ(journal, (Journal{"child.Destroyed"}));
    }

    TEST_F(DestroyTest, HookDestroyingItsOwnTreeAgainIsANoOp)
    {
        Ptr<GameObject> rootPtr = root.Self();
        // Children go first, so this hook asks for the root's destruction while that is already
        // under way and before the root's own Destroyed has run. The nested call must neither
        // start over nor run that hook twice.
        childRec.OnDestroyed = [rootPtr](Recorder&) { Destroy(rootPtr); };
        Destroy(rootPtr);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "root.Destroyed"), 1);
    }

    TEST_F(DestroyTest, HookDestroyingAnotherObjectTakesItDown)
    {
        GameObject& other = scene.CreateObject("other");
        other.AddComponent<Recorder>(journal, "other");
        Ptr<GameObject> otherPtr = other.Self();
        // The hook takes down an unrelated root object in the middle of another destruction. The
        // nested destruction runs in full straight away, and only the fixture's root is left in
        // the scene.
        childRec.OnDestroyed = [otherPtr](Recorder&) { Destroy(otherPtr); };
        journal.clear();
        Destroy(child.Self());
        EXPECT_FALSE(otherPtr);
        EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.Destroyed", "other.OnDisable", "other.Destroyed"}));
        EXPECT_EQ(scene.RootCount(), 1u);
    }

    TEST_F(DestroyTest, ObjectDestroyedInsideAScopeReadsDeadButStaysReadable)
    {
        Ptr<GameObject> childPtr = child.Self();
        {
            // While the scope is open, destroying an object makes its Ptrs test false but puts off
            // the release of its memory.
            HookScope scope;
            Destroy(childPtr);
            EXPECT_FALSE(childPtr);
            // Memory is kept until the scope closes: a hook may still read its own fields.
            EXPECT_EQ(childRec.Tag, "child");
            // The object leaves its parent's list at once. Only the release of the memory waits
            // for the scope.
            EXPECT_TRUE(root.GetTransform().Children().empty());
        }
        EXPECT_FALSE(childPtr);
    }

    TEST_F(DestroyTest, DestroyComponentRunsItsHooksAndLeavesTheObject)
    {
        Ptr<Recorder> recPtr = PtrOf(&childRec);
        // Removing one component runs the same two hooks as destroying its object would, but the
        // object stays alive, with an empty component list.
        child.DestroyComponent(childRec);
        EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.Destroyed"}));
        EXPECT_FALSE(recPtr);
        EXPECT_EQ(child.GetComponent<Recorder>(), nullptr);
        EXPECT_TRUE(child.Components().empty());
        EXPECT_TRUE(child.Self());
    }

    TEST_F(DestroyTest, DestroyingASceneRunsEveryHook)
    {
        {
            Scene temporary("temporary");
            temporary.CreateObject("a").AddComponent<Recorder>(journal, "a");
            // Drops Created and OnEnable, so that the journal holds only what the scene's
            // destructor causes at the end of this block.
            journal.clear();
        }
        EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.Destroyed"}));
    }
}
