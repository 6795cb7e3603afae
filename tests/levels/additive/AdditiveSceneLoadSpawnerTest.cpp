// The additive scene spawner: the previous level stays 0.2 s, then its entities go, its scene
// unloads and the next scene loads; its view elements become level entities, progress runs
// through the three phases, and the active scene follows the switch mode.
#include "levels/LevelTestWorld.h"

#include <functional>
#include <set>

#include "engine/core/PreferenceStore.h"
#include "levels/additive/AdditiveSceneLoadOperation.h"
#include "view/hub/EntityRef.h"

namespace LevelTest
{
    namespace
    {
        using Mode = LS::LevelSpawnerProvider::LevelSpawnerMode;
        using LS::AdditiveSceneMode::AdditiveSceneLoadOperation;
        using LS::AdditiveSceneMode::AdditiveSceneModeSpawnConfig;
        using LS::AdditiveSceneMode::SceneSwitchMode;
        using LS::LevelEntityTag;
        using Modules::ViewHub::EntityRef;

        // Doubled braces make nlohmann build an object with one key. Wrapped once more as
        // {Element} it becomes a one-entry component array.
        const nlohmann::json Element = {{"type", "ViewElement"}};

        // Each scene: a level root with an active and an inactive element, and a loose element.
        void WriteScenes(const LevelWorld& w)
        {
            // Both files get the same object tree, so a path such as Level/Prop exists in either
            // scene and the scene name alone tells the levels apart.
            for (const char* name : {"lvl_a", "lvl_b"})
                w.Write(std::string("scenes/") + name + ".json",
                        nlohmann::json{{"objects",
                                        {{{"name", "Level"},
                                          {"children",
                                           {{{"name", "Prop"}, {"components", {Element}}},
                                            {{"name", "Off"}, {"active", false}, {"components", {Element}}}}}},
                                         {{"name", "Loose"}, {"components", {Element}}}}}});
        }

        // 0.2 s ends between frames 7 and 8 at 0.03 s a frame (frame 1 takes the request).
        constexpr float Dt = 0.03f;
        // Waiting counts from frame 2, so frame 7 has 6 * 0.03 = 0.18 s and frame 8 has 0.21 s,
        // the first value past 0.2 s. A change to Dt or to the wait moves this number and the
        // frame counts built on it.
        constexpr int ClearFrame = 8;

        // A started world with the additive spawner, level 0 being lvl_a and level 1 lvl_b. Play
        // can be called repeatedly on one run, which is how the tests get from one level to the
        // next.
        struct SceneRun
        {
            LevelWorld w;
            // Frame numbers start at 1, so frame n is at index n - 1.
            std::vector<float> progress;  // the view's value after each frame
            // Written when Play succeeds; after a failed Play it still holds the earlier value.
            int spawnFrame = 0;

            explicit SceneRun(SceneSwitchMode mode = SceneSwitchMode::KeepMainSceneAsActive)
            {
                WriteScenes(w);
                w.Dt = Dt;
                LS::LevelSpawnerProvider& provider = w.Provider(Mode::sceneAdditive, {"lvl_a", "lvl_b"});
                provider._additiveSceneSpawnerConfig->SwitchMode = mode;
                w.Start(provider);
            }
            // Requests a level and plays frames until it is announced (or 30 frames pass).
            bool Play(int level, const std::function<void(int)>& eachFrame = nullptr)
            {
                progress.clear();
                w.Request(level);
                // The counter runs on across levels, so success means growing past this baseline:
                // the first Play waits for 1, the second for 2.
                const int seen = w.After->FramesSeen;
                for (int frame = 1; frame <= 30; ++frame)
                {
                    w.Step();
                    progress.push_back(w.ViewProgress());
                    // The callback runs before the announcement check, so it also sees the
                    // announcing frame, with the counter already raised. Callbacks that want only
                    // the frames before it compare FramesSeen with the old count.
                    if (eachFrame)
                        eachFrame(frame);
                    if (w.After->FramesSeen > seen)
                    {
                        spawnFrame = frame;
                        return true;
                    }
                }
                return false;
            }
            // Gives nullptr when the scene is not loaded. Callers dereference the result directly,
            // so they first assert that Play succeeded.
            [[nodiscard]] Engine::GameObject* Find(const char* scene, const char* path) const
            {
                Engine::Scene* s = w.Scenes.FindScene(scene);
                return s ? s->Find(path) : nullptr;
            }
        };

        TEST(AdditiveSceneLoadSpawner, FirstLevelLoadsAtOnceAfterTheWaitAndBindsItsActiveViewElements)
        {
            SceneRun run;
            ASSERT_TRUE(run.Play(0));
            // Frame 8 clears and starts the load, 9 reads the scene, 10 builds it.
            EXPECT_EQ(run.spawnFrame, ClearFrame + 2);
            // Frame 1 only takes the request, so the rise is checked from frame 2 (0.03) to frame
            // 7 (0.18).
            for (int frame = 2; frame < ClearFrame; ++frame)
                EXPECT_NEAR(run.progress[frame - 1], static_cast<float>(frame - 1) * Dt, 1e-5f) << frame;
            EXPECT_NEAR(run.progress[ClearFrame - 1], run.progress[ClearFrame - 2], 1e-6f);  // no report while clearing
            // Index ClearFrame is frame 9, one after clearing. The expected value is 0.75, halfway
            // through the upper half of the bar.
            EXPECT_NEAR(run.progress[ClearFrame], 0.5f + 0.5f * 0.5f, 1e-5f);                // jumps to the load phase
            EXPECT_FALSE(run.w.ViewShown());

            // The main scene stays loaded beside lvl_a.
            EXPECT_EQ(run.w.Scenes.SceneCount(), 2);
            // One element sits below the level root and one is a scene root itself, so binding has
            // to cover both depths.
            for (const char* path : {"Level/Prop", "Loose"})
            {
                const auto* ref = run.Find("lvl_a", path)->GetComponent<EntityRef>();
                ASSERT_NE(ref, nullptr) << path;
                EXPECT_TRUE(ref->Entity.Has<LevelEntityTag>()) << path;
            }
            EXPECT_EQ(run.Find("lvl_a", "Level/Off")->GetComponent<EntityRef>(), nullptr);
            // Prop and Loose; a third entity would mean that the inactive element was bound too.
            EXPECT_EQ(run.w.With<LevelEntityTag>().size(), 2u);
            EXPECT_TRUE(run.w.With<AdditiveSceneLoadOperation>().empty());
            // One more frame must leave both counters at 1, which shows that a level is announced
            // once and not on every frame after it.
            run.w.Step();
            EXPECT_EQ(run.w.Before->FramesSeen, 1);
            EXPECT_EQ(run.w.After->FramesSeen, 1);
        }

        TEST(AdditiveSceneLoadSpawner, NextLevelClearsThePreviousEntitiesThenSwapsTheScenes)
        {
            SceneRun run;
            ASSERT_TRUE(run.Play(0));
            // These handles are taken while lvl_a is loaded, because after the switch a query
            // would return the entities of lvl_b.
            const auto levelA = run.w.With<LevelEntityTag>();
            const Engine::Ptr<Engine::GameObject> propA = run.Find("lvl_a", "Level/Prop")->Self();
            // A unit made during play belongs to the level as well.
            const Ecs::Entity leftover = run.w.Pipe.World.NewEntity();
            // Get is called for its side effect of adding the tag. The entity has no scene object
            // behind it, so unloading lvl_a cannot account for its removal; the tag has to.
            leftover.Get<LevelEntityTag>();

            // Collected with &= over all frames, so one bad frame is enough to fail the
            // expectation after the run.
            bool clearedInTime = true;
            ASSERT_TRUE(run.Play(1, [&](int frame) {
                const bool anyLevelEntity = !run.w.With<LevelEntityTag>().empty();
                // Before frame 8 the old level must be whole, entities and scene alike. From then
                // on no tagged entity may exist until either counter leaves 1, as the new level
                // may have its entities by that time.
                if (frame < ClearFrame)
                    clearedInTime &= anyLevelEntity && run.w.Scenes.FindScene("lvl_a") != nullptr;
                else if (run.w.Before->FramesSeen == 1 && run.w.After->FramesSeen == 1)
                    clearedInTime &= !anyLevelEntity;  // nothing of a level between clearing and spawning
            }));
            EXPECT_TRUE(clearedInTime);
            // Frame 8 clears and unloads, 9 finishes the unload and starts the load, 10 reads, 11 builds.
            EXPECT_EQ(run.spawnFrame, ClearFrame + 3);
            for (const Ecs::Entity e : levelA)
                EXPECT_FALSE(e.IsAlive());
            EXPECT_FALSE(leftover.IsAlive());
            EXPECT_FALSE(propA);
            EXPECT_EQ(run.w.Scenes.FindScene("lvl_a"), nullptr);
            ASSERT_NE(run.w.Scenes.FindScene("lvl_b"), nullptr);
            // Again exactly the two of lvl_b; a surviving leftover would make it three.
            EXPECT_EQ(run.w.With<LevelEntityTag>().size(), 2u);
            EXPECT_NE(run.Find("lvl_b", "Loose")->GetComponent<EntityRef>(), nullptr);
        }

        TEST(AdditiveSceneLoadSpawner, ActiveSceneFollowsTheSwitchMode)
        {
            for (const SceneSwitchMode mode : {SceneSwitchMode::KeepMainSceneAsActive, SceneSwitchMode::SetLevelSceneAsActive})
            {
                SceneRun run(mode);
                // Taken before any level is requested, while the main scene is the active one.
                // Scenes are compared by address from here on.
                const Engine::Scene* main = &run.w.Scenes.ActiveScene();
                const bool levelActive = mode == SceneSwitchMode::SetLevelSceneAsActive;
                ASSERT_TRUE(run.Play(0));
                EXPECT_EQ(&run.w.Scenes.ActiveScene(), levelActive ? run.w.Scenes.FindScene("lvl_a") : main);

                std::vector<const Engine::Scene*> activeWhileChanging;
                ASSERT_TRUE(run.Play(1, [&](int frame) {
                    // Covers the time from clearing to just before the announcement. With the
                    // timing of the scene swap, 8 + 3 = 11, that is frames 8, 9 and 10.
                    if (frame >= ClearFrame && run.w.After->FramesSeen == 1)
                        activeWhileChanging.push_back(&run.w.Scenes.ActiveScene());
                }));
                // Without this check an empty list would let the loop below pass with nothing
                // compared.
                EXPECT_FALSE(activeWhileChanging.empty());
                // The main scene is expected in both modes: even when the level scene was active,
                // the role goes back to main while levels change.
                for (const Engine::Scene* active : activeWhileChanging)
                    EXPECT_EQ(active, main) << static_cast<int>(mode);
                EXPECT_EQ(&run.w.Scenes.ActiveScene(), levelActive ? run.w.Scenes.FindScene("lvl_b") : main);
            }
        }

        TEST(AdditiveSceneLoadSpawner, SceneThatCannotBeLoadedIsReportedAndTheNextRequestStillWorks)
        {
            SceneRun run;
            run.w.Steps(1);
            // Capturing has to begin before Play, since the error is logged during the load.
            Engine::ScopedLogCapture log;
            LS::LevelSpawnerProvider& provider = *run.w.Scenes.ActiveScene().Find("LevelSpawner")->GetComponent<LS::LevelSpawnerProvider>();
            // The config of the running provider is edited in place, so request 0 now leads to a
            // missing scene and request 1 to a real one.
            provider._additiveSceneSpawnerConfig->SceneNames = {"nowhere", "lvl_b"};
            // False means that all 30 frames, 0.9 s of play, passed without an announcement.
            EXPECT_FALSE(run.Play(0));
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "additive level scene 'nowhere' could not be loaded"));
            // The view is still up because no level arrived, and the operation entity is gone, so
            // the next request does not meet a leftover one.
            EXPECT_TRUE(run.w.ViewShown());
            EXPECT_TRUE(run.w.With<AdditiveSceneLoadOperation>().empty());
            ASSERT_TRUE(run.Play(1));
            EXPECT_NE(run.w.Scenes.FindScene("lvl_b"), nullptr);
        }

        TEST(AdditiveSceneModeSpawnConfig, ConfigTextRoundTripsAndTextWithoutNamesChangesNothing)
        {
            AdditiveSceneModeSpawnConfig config;
            config.SceneNames = {"A", "B", "C"};
            // Every name is followed by a separator, the last one too. Reading the text back must
            // not turn that trailing ";" into a fourth, empty name.
            EXPECT_EQ(config.ToConfigString(), "A;B;C;");
            config.ApplyConfigFromString(config.ToConfigString());
            EXPECT_EQ(config.SceneNames, (std::vector<std::string>{"A", "B", "C"}));

            // Spaces, tabs and line breaks around a name are trimmed and empty pieces dropped.
            // When no name remains, the present list is kept rather than emptied.
            const struct
            {
                const char* Text;
                std::vector<std::string> Expected;
            } rows[] = {{" one ; two;;\tthree \n", {"one", "two", "three"}}, {";; ;\t;", {"A", "B", "C"}}, {"", {"A", "B", "C"}}};
            for (const auto& row : rows)
            {
                // Reset for each row, because the first row replaces the list and the later rows
                // expect the original names.
                config.SceneNames = {"A", "B", "C"};
                config.ApplyConfigFromString(row.Text);
                EXPECT_EQ(config.SceneNames, row.Expected) << '"' << row.Text << '"';
            }
            config.SceneNames.clear();
            EXPECT_EQ(config.ToConfigString(), "");
        }

        TEST(AdditiveSceneModeSpawnConfig, ShufflesPastTheEndUnderItsOwnSaveKey)
        {
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
            AdditiveSceneModeSpawnConfig config;
            config.SceneNames = {"S0", "S1", "S2", "S3"};
            // Init turns the start 9 into 0 for a list of 4, so the fields must be filled before
            // it is called.
            config._shuffleStartId = 9;  // beyond the end: the whole list shuffles
            config.Init();
            EXPECT_EQ(config._shuffleStartId, 0);
            EXPECT_EQ(config.GetWithShuffle(2), "S2");
            // Numbers 4 to 7 are one full cycle of 4. A set ignores the order, and four different
            // names from four requests leave no room for a repeat.
            std::set<std::string> cycle;
            for (int n = 4; n < 8; ++n)
                cycle.insert(config.GetCurrentSceneIndex(n));
            EXPECT_EQ(cycle, (std::set<std::string>{"S0", "S1", "S2", "S3"}));
            const Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
            // The saved position is the level number minus the shuffle start, here 7 - 0 = 7.
            EXPECT_EQ(store.GetInt("M_LS_SHUFFLE_last_id_value_levels_collection_s", -1), 7);
            EXPECT_TRUE(store.HasKey("M_LS_SHUFFLE_last_value_levels_collection_s"));
            // The key ending in "a" belongs to LevelsCollection; the two catalogues would
            // overwrite each other's position if they shared one.
            EXPECT_FALSE(store.HasKey("M_LS_SHUFFLE_last_id_value_levels_collection_a"));
            Engine::PreferenceStore::SetCurrent(nullptr);
        }
    }
}
