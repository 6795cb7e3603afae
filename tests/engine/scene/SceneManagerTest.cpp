// Scene loading by index and by name, survivors, additive loads, and the frame step.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace
{
    using namespace Engine;
    using namespace SceneTest;

    struct Tag : Component
    {
        int Id = 0;
        void Fields(FieldVisitor& v) { v.Field("id", Id); }
    };

    // The prop template's "Marker".
    struct PropMarker : Component
    {
        int Id = 0;
        void Fields(FieldVisitor& v) { v.Field("id", Id); }
    };

    // Holds a reference to another object that is filled from the scene data through Fields, which
    // lets a test check how such references are resolved.
    struct Pointer : Component
    {
        Ptr<GameObject> Target;
        void Fields(FieldVisitor& v) { v.Field("target", Target); }
    };

    struct SceneManagerTest : ::testing::Test
    {
        // Declared first: the scenes' hooks write here until the scenes are gone.
        Journal journal;
        // One entry per loaded scene, its name and build index joined by a hash sign, such as
        // first#0.
        std::vector<std::string> loaded;
        ScopedLogCapture log;
        AssetDatabase assets{VARDOK_TEST_DATA_DIR "/assets_scene"};
        SceneManager scenes{assets};

        void SetUp() override
        {
            // The types are registered before any scene is loaded, so that the scenes' component
            // entries can be matched to them by name.
            assets.Types().RegisterComponent<Tag>("Tag");
            assets.Types().RegisterComponent<Pointer>("Pointer");
            // Registered under the name the data uses. The Marker type from HookRecorder.h is a
            // different one and is not registered here.
            assets.Types().RegisterComponent<PropMarker>("Marker");
            ASSERT_TRUE(scenes.LoadBuildList("scenes/build.json"));
            scenes.SceneLoaded.Add([this](Scene& s) { loaded.push_back(s.Name() + "#" + std::to_string(s.BuildIndex())); });
        }

        // Loads the first scene of the build list and applies it without a whole frame step. The
        // assertion inside ends only this helper on failure: the calling test goes on.
        void LoadFirst()
        {
            scenes.LoadScene(0);
            scenes.ApplyPending();
            ASSERT_EQ(scenes.ActiveScene().Name(), "first");
        }
    };

    TEST_F(SceneManagerTest, LoadByIndexAppliesAtTheNextStep)
    {
        scenes.LoadScene(0);
        // The request alone changes nothing. The empty scene the manager starts with stays active
        // until the step.
        EXPECT_EQ(scenes.ActiveScene().Name(), "Untitled");
        scenes.Step();
        Scene& active = scenes.ActiveScene();
        EXPECT_EQ(active.Name(), "first");
        EXPECT_EQ(active.BuildIndex(), 0);
        EXPECT_EQ(active.RootCount(), 3u);
        // The load replaces the old scene and does not add to it, so the count stays at 1.
        EXPECT_EQ(scenes.SceneCount(), 1);
        EXPECT_EQ(loaded, (std::vector<std::string>{"first#0"}));
        EXPECT_TRUE(log.Records().empty());
    }

    TEST_F(SceneManagerTest, SceneReferencesNameRootObjects)
    {
        LoadFirst();
        Scene& active = scenes.ActiveScene();
        EXPECT_EQ(active.Find("Pointer")->GetComponent<Pointer>()->Target.Get(), active.Find("Crate"));
        // Tip is a child object, yet its reference is resolved among the scene's root objects,
        // just like the one on its parent.
        EXPECT_EQ(active.Find("Pointer/Tip")->GetComponent<Pointer>()->Target.Get(), active.Find("Keeper"));
        EXPECT_EQ(active.Find("Crate")->GetComponent<PropMarker>()->Id, 1);
    }

    TEST_F(SceneManagerTest, MarkedRootObjectSurvivesASceneLoad)
    {
        LoadFirst();
        // This raw pointer is used again after the load. That works only because the object is
        // marked as a survivor on the next line. Crate is not marked and is followed through a
        // Ptr.
        GameObject* keeper = scenes.ActiveScene().Find("Keeper");
        keeper->DontDestroyOnLoad();
        keeper->AddComponent<Recorder>(journal, "keeper");
        Ptr<GameObject> crate = scenes.ActiveScene().Find("Crate")->Self();

        scenes.LoadScene("second");
        // A single step both applies the load and runs the update, which is why keeper.Update is
        // already in the journal below.
        scenes.Step();
        EXPECT_FALSE(crate);
        ASSERT_TRUE(keeper->Self());
        // A survivor does not move into the new scene: it belongs to the manager's persistent
        // scene.
        EXPECT_EQ(&keeper->OwnerScene(), &scenes.PersistentScene());
        EXPECT_EQ(scenes.ActiveScene().Name(), "second");
        EXPECT_EQ(scenes.ActiveScene().BuildIndex(), 1);
        EXPECT_EQ(loaded.back(), "second#1");
        // Survivors keep their frame step.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "keeper.Update"), journal.end());
    }

    TEST_F(SceneManagerTest, UnreadableSceneLeavesTheCurrentOne)
    {
        LoadFirst();
        // A bare name stands for a file in the scenes folder, as the message below shows. The
        // failure comes up when the load is applied, and the current scene stays.
        scenes.LoadScene("nowhere");
        scenes.Step();
        EXPECT_EQ(scenes.ActiveScene().Name(), "first");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/nowhere.json: cannot open"));

        // An index outside the list is refused in the call itself, so the error is logged without
        // a step.
        scenes.LoadScene(7);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7 is outside the build list (2 scenes)"));
    }

    TEST_F(SceneManagerTest, StartRunsOnceBeforeTheFirstUpdate)
    {
        GameObject& object = scenes.ActiveScene().CreateObject("a");
        object.AddComponent<Recorder>(journal, "a");
        GameObject& hidden = scenes.ActiveScene().CreateObject("hidden");
        hidden.SetActive(false);
        // Added to an inactive object, so it must get neither Start nor an update. Its Created
        // entry is cleared below.
        hidden.AddComponent<Recorder>(journal, "hidden");
        journal.clear();
        scenes.Step();
        scenes.Step();
        // Start appears in the first step only. The second step brings just the two updates.
        EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    }

    TEST_F(SceneManagerTest, UpdatesReachSteppedComponentsWhereverTheyAreAddedMovedOrRemoved)
    {
        // The step walks only subtrees holding stepped components, and reads an object's own
        // components only when some of them are stepped: both counts must follow every change.
        Scene& scene = scenes.ActiveScene();
        GameObject& p = scene.CreateObject("p");
        // p holds only a component without hooks, but the step must still pass through it to reach
        // the stepped components on c and g below.
        p.AddComponent<Marker>();
        GameObject& c = p.CreateChild("c");
        c.AddComponent<Marker>();
        auto& cRecorder = c.AddComponent<Recorder>(journal, "c");
        GameObject& g = c.CreateChild("g");
        g.AddComponent<Recorder>(journal, "g");
        GameObject& q = scene.CreateObject("q");
        q.AddComponent<Marker>();
        // Runs one update and returns only the Update entries in the order they were written. The
        // journal is cleared first, so each call shows a single frame, and Start entries are
        // filtered out.
        const auto updates = [&] {
            journal.clear();
            scenes.StartAndUpdate();
            Journal out;
            for (const std::string& entry : journal)
                if (entry.ends_with(".Update"))
                    out.push_back(entry);
            return out;
        };
        EXPECT_EQ(updates(), (Journal{"c.Update", "g.Update"}));

        auto& pRecorder = p.AddComponent<Recorder>(journal, "p");
        EXPECT_EQ(updates(), (Journal{"p.Update", "c.Update", "g.Update"}));
        // c has no stepped component left, but g below it still has one, so the walk must go on
        // through c.
        c.DestroyComponent(cRecorder);
        EXPECT_EQ(updates(), (Journal{"p.Update", "g.Update"}));
        // Moves a stepped subtree to another root: g must leave the count of its old ancestors and
        // join that of q.
        g.GetTransform().SetParent(&q.GetTransform());
        q.AddComponent<Recorder>(journal, "q");
        // An object comes before its children, and the roots follow in the order they were
        // created.
        EXPECT_EQ(updates(), (Journal{"p.Update", "q.Update", "g.Update"}));
        // Nothing below p is stepped any more, so this removal takes p out of the walk altogether.
        p.DestroyComponent(pRecorder);
        EXPECT_EQ(updates(), (Journal{"q.Update", "g.Update"}));
    }

    TEST_F(SceneManagerTest, ObjectMadeDuringUpdateJoinsTheNextFrame)
    {
        Scene& scene = scenes.ActiveScene();
        auto& spawner = scene.CreateObject("spawner").AddComponent<Recorder>(journal, "spawner");
        spawner.OnUpdate = [&](Recorder& self) {
            self.OnUpdate = nullptr;
            scene.CreateObject("late").AddComponent<Recorder>(journal, "late");
        };
        scenes.StartAndUpdate();
        // The new object was added to the scene while the update was walking it, and must not be
        // reached by that same walk.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Update"), 0);
        // The next frame starts the new object once and updates it.
        scenes.StartAndUpdate();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Start"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Update"), 1);
    }

    TEST_F(SceneManagerTest, DestroyDuringUpdateIsSafe)
    {
        Scene& scene = scenes.ActiveScene();
        GameObject& first = scene.CreateObject("first");
        GameObject& second = scene.CreateObject("second");
        auto& killer = first.AddComponent<Recorder>(journal, "first");
        second.AddComponent<Recorder>(journal, "second");
        // A second component on the same object, placed after the one that destroys it. It shows
        // that the rest of a destroyed object's components are skipped.
        first.AddComponent<Recorder>(journal, "firstLater");
        Ptr<GameObject> firstPtr = first.Self();
        Ptr<GameObject> secondPtr = second.Self();
        // The Ptrs are captured by value, so the hook holds its own handles to both objects.
        killer.OnUpdate = [firstPtr, secondPtr](Recorder& self) {
            Destroy(secondPtr);
            Destroy(firstPtr);  // its own object, while this hook is still running
            self.Log->push_back(self.Tag + ".after");  // still readable until the step ends
        };
        scenes.StartAndUpdate();
        scenes.LateUpdate();
        EXPECT_FALSE(firstPtr);
        EXPECT_FALSE(secondPtr);
        // second comes later in the same walk and was destroyed before its turn, so its update
        // must not run.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "second.Update"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "firstLater.Update"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "first.after"), 1);
        EXPECT_EQ(scene.RootCount(), 0u);
    }

    // Between the update and the late update (routines, tweens, navigation run there) the
    // trees change; the late update must see them as they stand then.
    TEST_F(SceneManagerTest, LateUpdateSeesTreesAsTheyStandAfterTheUpdate)
    {
        struct Case
        {
            // Besides labelling a failure, the name steers the setup: the loop below compares it
            // with fixed texts and looks for the word again in it. Renaming a case can change what
            // it tests.
            const char* Name;
            // A plain function pointer, so the cases can use only lambdas without captures and get
            // both objects as arguments.
            void (*Between)(GameObject& target, GameObject& other);
            // Whether target should get a LateUpdate in the frame in which Between changed the
            // tree.
            bool LateUpdated;
        };
        const Case cases[] = {
            {"nothing changed", [](GameObject&, GameObject&) {}, true},
            {"activated again", [](GameObject& t, GameObject&) { t.SetActive(true); }, true},
            {"deactivated", [](GameObject& t, GameObject&) { t.SetActive(false); }, false},
            {"component enabled again", [](GameObject& t, GameObject&) { t.GetComponent<Recorder>()->SetEnabled(true); }, true},
            {"destroyed", [](GameObject& t, GameObject&) { Destroy(t.Self()); }, false},
            {"another object destroyed", [](GameObject&, GameObject& o) { Destroy(o.Self()); }, true},
            {"moved under an inactive parent", [](GameObject& t, GameObject& o) {
                 // The new parent is switched off first, so target goes inactive through the move
                 // itself while its own flag stays on.
                 o.SetActive(false);
                 t.GetTransform().SetParent(&o.GetTransform());
             }, false},
        };
        for (const Case& c : cases)
        {
            // Adds the case's name to any failure message from this pass of the loop.
            SCOPED_TRACE(c.Name);
            Scene& scene = scenes.ActiveScene();
            GameObject& target = scene.CreateObject("target");
            target.AddComponent<Recorder>(journal, "target");
            GameObject& other = scene.CreateObject("other");
            other.AddComponent<Recorder>(journal, "other");
            Ptr<GameObject> targetPtr = target.Self();
            Ptr<GameObject> otherPtr = other.Self();
            // Gets Start out of the way for both objects, so that the frame under test holds
            // updates only.
            scenes.Step();  // started
            // Asleep during the update for the cases that wake it after.
            const bool wakes = std::string(c.Name).find("again") != std::string::npos;
            if (wakes)
            {
                // Each of these two lines switches something off only in its own case. In the
                // other waking case it passes true and changes nothing.
                target.SetActive(std::string(c.Name) != "activated again");
                target.GetComponent<Recorder>()->SetEnabled(std::string(c.Name) != "component enabled again");
            }
            journal.clear();
            scenes.StartAndUpdate();
            // A sleeping target misses the update. It must still get the late update once Between
            // has woken it, so the late update cannot rely on a list gathered during the update.
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "target.Update"), wakes ? 0 : 1);
            c.Between(target, other);
            scenes.LateUpdate();
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "target.LateUpdate"), c.LateUpdated ? 1 : 0);
            // The cases share one scene, so each clears away its objects. The check is on the Ptr
            // because some cases have already destroyed one of them.
            if (targetPtr)
                Destroy(targetPtr);
            if (otherPtr)
                Destroy(otherPtr);
        }
    }

    TEST_F(SceneManagerTest, AdditiveLoadCompletesOverTwoSteps)
    {
        LoadFirst();
        std::shared_ptr<SceneOperation> load = scenes.LoadSceneAdditiveAsync("extra");
        // An additive load takes two steps: the first brings the progress to 0.5 with the scene
        // not yet listed, and the second adds it and finishes the operation.
        EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
        scenes.Step();
        EXPECT_FLOAT_EQ(load->Progress(), 0.5f);
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ(scenes.SceneCount(), 1);
        scenes.Step();
        EXPECT_TRUE(load->Succeeded());
        EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
        ASSERT_EQ(scenes.SceneCount(), 2);
        EXPECT_EQ(scenes.GetSceneAt(1).Name(), "extra");
        // An additive load leaves the active scene as it was.
        EXPECT_EQ(scenes.ActiveScene().Name(), "first");
        // The build index is -1 for a scene that is not in the build list.
        EXPECT_EQ(loaded.back(), "extra#-1");

        scenes.FindScene("extra")->Find("Extra")->AddComponent<Recorder>(journal, "extra");
        // Makes the scene that is about to go the active one, so that the unload also has to pick
        // another. The remaining scene takes over below.
        scenes.SetActiveScene(*scenes.FindScene("extra"));
        std::shared_ptr<SceneOperation> unload = scenes.UnloadSceneAsync("extra");
        // The unload is only queued here. One ApplyPending completes it, without the second step a
        // load needs.
        EXPECT_FALSE(unload->IsDone());
        scenes.ApplyPending();
        EXPECT_TRUE(unload->Succeeded());
        EXPECT_EQ(scenes.SceneCount(), 1);
        EXPECT_EQ(scenes.FindScene("extra"), nullptr);
        EXPECT_EQ(scenes.ActiveScene().Name(), "first");
        // The unloaded scene's objects get their hooks, and Destroyed is the last of them.
        EXPECT_EQ(journal.back(), "extra.Destroyed");
    }

    TEST_F(SceneManagerTest, FailedAsyncOperationsFinishUnsuccessfully)
    {
        LoadFirst();
        // Three ways to fail: a file that cannot be opened, a scene that is not loaded, and the
        // only loaded scene, which may not be unloaded.
        std::shared_ptr<SceneOperation> load = scenes.LoadSceneAdditiveAsync("nowhere");
        std::shared_ptr<SceneOperation> unload = scenes.UnloadSceneAsync("extra");
        std::shared_ptr<SceneOperation> last = scenes.UnloadSceneAsync("first");
        scenes.ApplyPending();
        for (const auto& op : {load, unload, last})
        {
            // A failed operation still finishes, so code that waits for IsDone does not wait
            // forever. It has to ask Succeeded for the outcome.
            EXPECT_TRUE(op->IsDone());
            EXPECT_FALSE(op->Succeeded());
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/nowhere.json: cannot open"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'extra' is not a loaded scene"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'first' is the only loaded scene"));
        EXPECT_EQ(scenes.ActiveScene().Name(), "first");

        // Here the scene is given by its path. This one fails on its content, and the message
        // gives the place inside the document as well as the file.
        scenes.LoadScene("scenes/broken_scene.json");
        scenes.ApplyPending();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/broken_scene.json: /objects: expected a scene"));
    }

    TEST(BuildListTest, ShippedBuildListNamesTheInitAndGameScenes)
    {
        AssetDatabase assets;
        SceneManager scenes(assets);
        ASSERT_TRUE(scenes.LoadBuildList());
        // The order matters as well as the names, since the position in this list is the build
        // index: init is 0 and game is 1.
        EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"scenes/init.json", "scenes/game.json"}));
    }

    TEST(CurrentSceneManagerTest, FallsBackToTheDefaultWhenTheCurrentOneGoes)
    {
        // The manager in use before the test sets one. It must be the same object again at the
        // end.
        SceneManager& fallback = SceneManager::Current();
        {
            AssetDatabase assets;
            SceneManager scenes(assets);
            // SetCurrent takes the address of a local, so the manager has to withdraw itself when
            // it is destroyed at the end of the block. Otherwise Current would refer to a dead
            // object.
            SceneManager::SetCurrent(&scenes);
            EXPECT_EQ(&SceneManager::Current(), &scenes);
        }
        EXPECT_EQ(&SceneManager::Current(), &fallback);
    }
}
