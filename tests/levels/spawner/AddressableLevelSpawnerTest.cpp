// The addressable level spawner: a request becomes a bound level after the load and the
// minimum loading time, the previous level goes in the same frame, a failed load is reported
// on every frame without stopping the game.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "levels/LevelTestWorld.h"

#include "engine/core/Trace.h"
#include "levels/spawner/AddressableLevelAsset.h"
#include "levels/spawner/SpawnerTags.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"
#include "view/hub/ViewElement.h"

namespace LevelTest
{
    namespace
    {
        using Mode = LS::LevelSpawnerProvider::LevelSpawnerMode;
        using Modules::ViewHub::EntityRef;
        using Modules::ViewHub::ObjectView;
        using Modules::ViewHub::ViewElement;
        using LS::LevelEntityTag;

        const nlohmann::json Element = {{"type", "ViewElement"}};

        // Level "a": two active view elements, two below or on inactive objects.
        void WriteLevels(const LevelWorld& w)
        {
            // Four top-level objects make the cases: Prop1 is active at the top, Prop2 is active
            // one level down, Prop3 is itself active but sits under an inactive parent, and
            // Sleeping is inactive itself. Two of the four elements therefore count as active.
            w.WriteLevel("levels/a.json", nlohmann::json::array({
                                              {{"name", "Prop1"}, {"components", {Element}}},
                                              {{"name", "Group"}, {"children", {{{"name", "Prop2"}, {"components", {Element}}}}}},
                                              {{"name", "Off"}, {"active", false}, {"children", {{{"name", "Prop3"}, {"components", {Element}}}}}},
                                              {{"name", "Sleeping"}, {"active", false}, {"components", {Element}}},
                                          }));
            // Level "b" has a single element, so once bound it gives two entities against the
            // three of level "a", and the counts tell the levels apart.
            w.WriteLevel("levels/b.json", nlohmann::json::array({{{"name", "Crate"}, {"components", {Element}}}}));
        }

        [[nodiscard]] Engine::GameObject* Find(LevelWorld& w, const std::string& path) { return w.Scenes.ActiveScene().Find(path); }

        // Reads a whole file as text. A file that can't be opened gives an empty string.
        [[nodiscard]] std::string Slurp(const std::filesystem::path& path)
        {
            std::ifstream file(path);
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        }

        // Follows one request to the end: the request entity is used up, the root and the active
        // elements get entities, inactive ones are left alone, and both the signal and the trace
        // event appear once.
        TEST(AddressableLevelSpawner, SpawnBindsEveryActiveViewElementAndAnnouncesTheLevelOnce)
        {
            LevelWorld w;
            WriteLevels(w);
            w.Build(Mode::addresable, {"levels/a.json"}, false);
            // The process id keeps test processes running side by side from writing to the same
            // trace file.
            const auto tracePath = std::filesystem::temp_directory_path() / ("vardok-levels-trace-" + std::to_string(::getpid()));
            ASSERT_TRUE(Engine::Trace::Open(tracePath.string()));

            const Ecs::Entity request = w.Request(0);
            ASSERT_TRUE(w.StepUntilSpawned());
            // Three frames beyond the spawn give a repeated signal, a second trace event or a
            // second binding the chance to show up in the counts below.
            w.Steps(3);
            // The trace is closed before the file is read back and removed.
            Engine::Trace::Close();

            EXPECT_FALSE(request.IsAlive());
            // The copy's root and the two active elements.
            const auto level = w.With<LevelEntityTag>();
            ASSERT_EQ(level.size(), 3u);
            Engine::GameObject* root = Find(w, "a");
            ASSERT_NE(root, nullptr);
            // The root's entity is expected first among the level's entities, and it is linked to
            // the copied root object.
            EXPECT_EQ(level.front().Get<ObjectView>().SceneObject.Get(), root);
            for (const char* path : {"a/Prop1", "a/Group/Prop2"})
            {
                Engine::GameObject* object = Find(w, path);
                ASSERT_NE(object, nullptr) << path;
                const auto* ref = object->GetComponent<EntityRef>();
                ASSERT_NE(ref, nullptr) << path;
                EXPECT_TRUE(ref->Entity.Has<LevelEntityTag>()) << path;
                EXPECT_EQ(ref->Entity.Get<ObjectView>().SceneObject.Get(), object) << path;
                EXPECT_EQ(object->GetComponent<ViewElement>(), nullptr) << path;  // bound once
            }
            for (const char* path : {"a/Off/Prop3", "a/Sleeping"})
            {
                // An element that was not bound keeps its ViewElement and has no EntityRef, the
                // exact reverse of a bound one. Prop3 shows that an inactive parent is enough to
                // hold binding back.
                EXPECT_EQ(Find(w, path)->GetComponent<EntityRef>(), nullptr) << path;
                EXPECT_NE(Find(w, path)->GetComponent<ViewElement>(), nullptr) << path;
            }
            // Seen exactly once both by a system before the group and by one after it.
            EXPECT_EQ(w.Before->FramesSeen, 1);
            EXPECT_EQ(w.After->FramesSeen, 1);

            std::istringstream lines(Slurp(tracePath));
            std::filesystem::remove(tracePath);
            std::vector<nlohmann::json> spawned;
            // The trace holds one JSON object per line. Events of other kinds are skipped, so the
            // count below is of level_spawned alone.
            for (std::string line; std::getline(lines, line);)
                if (const auto event = nlohmann::json::parse(line); event["event"] == "level_spawned")
                    spawned.push_back(event);
            ASSERT_EQ(spawned.size(), 1u);
            EXPECT_EQ(spawned[0]["level"], 0);
            EXPECT_EQ(spawned[0]["address"], "levels/a.json");
        }

        // Frames counted from the one in which the request is taken (1).
        struct TimingCase
        {
            // Becomes part of the generated test name, so it must be unique and made of letters,
            // digits or underscores.
            const char* Name;
            // How many frames after the request frame the load is done: with 20, a request taken
            // in frame 1 is loaded in frame 21.
            int FramesPerLoad;
            bool AlreadyHeld;  // the same level is on screen, so its template is held already
            int SpawnFrame;
        };

        class SpawnTiming : public ::testing::TestWithParam<TimingCase>
        {
        };

        // Counts frames from the request until a system after the group sees the spawn signal, and
        // checks that the loading view is hidden by then.
        TEST_P(SpawnTiming, LevelAppearsOnlyOnceLoadedAndAfterTheMinimumLoadingTime)
        {
            const TimingCase& c = GetParam();
            LevelWorld w;
            WriteLevels(w);
            w.Dt = 0.04f;  // 0.3 s lies between frames 8 and 9
            w.Build(Mode::addresable, {"levels/a.json"});
            if (c.AlreadyHeld)
            {
                w.Request(0);
                // The first spawn runs before FramesPerLoad is changed below, so the slow speed
                // applies to the measured request alone.
                ASSERT_TRUE(w.StepUntilSpawned());
            }
            w.Loader.FramesPerLoad = c.FramesPerLoad;

            w.Request(0);
            // With a held template the counter already stands at 1 from the first spawn, so the
            // loop waits for a change and not for a fixed value.
            const int seenBefore = w.After->FramesSeen;
            int frame = 0;
            // The limit of 100 ends the loop if no level comes; the frame check then fails instead
            // of the test hanging.
            while (w.After->FramesSeen == seenBefore && frame < 100)
            {
                ++frame;
                w.Step();
            }
            EXPECT_EQ(frame, c.SpawnFrame);
            EXPECT_FALSE(w.ViewShown());
        }

        // The spawn frame is the later of two: the frame after the load's frames, and frame 9 for
        // the minimum time, as 7 * 0.04 = 0.28 s falls short in frame 8 and 8 * 0.04 = 0.32 s is
        // enough in frame 9. So 1 and 3 load frames both give 9, while 20 gives 21. A held
        // template needs no new load, so the 20 doesn't delay it.
        INSTANTIATE_TEST_SUITE_P(Cases, SpawnTiming,
                                 ::testing::Values(TimingCase{"DoneAtOnce", 1, false, 9}, TimingCase{"QuickLoad", 3, false, 9},
                                                   TimingCase{"SlowLoad", 20, false, 21},
                                                   TimingCase{"HeldTemplateOfASlowLoader", 20, true, 9}),
                                 [](const auto& info) { return std::string(info.param.Name); });

        // Compares the shown progress with both limits in each frame up to the last one before the
        // spawn, then checks that the view goes away with the level's arrival.
        TEST(AddressableLevelSpawner, ProgressShowsTheSmallerOfTheLoadAndTheRamp)
        {
            LevelWorld w;
            WriteLevels(w);
            w.Build(Mode::addresable, {"levels/a.json"});
            w.Loader.FramesPerLoad = 40;  // slower than the ramp at first, then faster

            w.Request(0);
            w.Step();
            EXPECT_TRUE(w.ViewShown());
            EXPECT_EQ(w.ViewProgress(), 0.0f);
            // The load takes 40 frames after the request frame, so it is done in frame 41. Frame
            // 40 is the last with the view up, when the loaded share is 39 / 40 = 0.975.
            for (int frame = 2; frame <= 40; ++frame)
            {
                w.Step();
                // Frame 1 takes the request and counts no time, so frame 2 has one step behind it.
                const float elapsed = static_cast<float>(frame - 1) * Frame;
                const float ramp = elapsed / 0.3f;
                const float loaded = static_cast<float>(frame - 1) / 40.0f;
                EXPECT_LE(w.ViewProgress(), ramp + 1e-5f) << "frame " << frame;
                EXPECT_NEAR(w.ViewProgress(), std::min({ramp, loaded, 1.0f}), 1e-5f) << "frame " << frame;
                EXPECT_TRUE(w.ViewShown()) << "frame " << frame;
            }
            // This is frame 41: the level is announced and the view is hidden in the same step.
            w.Step();
            EXPECT_EQ(w.After->FramesSeen, 1);
            EXPECT_FALSE(w.ViewShown());
        }

        TEST(AddressableLevelSpawner, TwoRequestsInOneFrameStartOneLoadForTheLastLevelNumber)
        {
            LevelWorld w;
            WriteLevels(w);
            w.Build(Mode::addresable, {"levels/a.json", "levels/b.json"});
            // Both requests are made before the first step, so the spawner meets them together.
            const Ecs::Entity first = w.Request(0);
            const Ecs::Entity second = w.Request(1);
            w.Step();

            // A running load is an entity carrying AddressableLevelAsset, so counting those
            // entities counts the loads that were started.
            const auto loads = w.With<LS::AddressableLevelAsset>();
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0].Get<LS::AddressableLevelAsset>().TargetAddres, "levels/b.json");
            // The request that lost is used up as well; left alive, it could start a load of its
            // own in a later frame.
            EXPECT_FALSE(first.IsAlive());
            EXPECT_FALSE(second.IsAlive());
            ASSERT_TRUE(w.StepUntilSpawned());
            EXPECT_NE(Find(w, "b"), nullptr);
            EXPECT_EQ(Find(w, "a"), nullptr);
        }

        // Follows level "a" through a change of level: first marked but still in play, then gone
        // with its objects, load entity and template once level "b" is there.
        TEST(AddressableLevelSpawner, NextLevelReplacesThePreviousOneAndReleasesItsTemplate)
        {
            LevelWorld w;
            WriteLevels(w);
            w.Build(Mode::addresable, {"levels/a.json", "levels/b.json"});
            w.Request(0);
            ASSERT_TRUE(w.StepUntilSpawned());
            // The entities of level "a" are listed before the second request, because the same
            // query afterwards returns those of level "b".
            const auto levelA = w.With<LevelEntityTag>();
            const Ecs::Entity loadA = w.With<LS::AddressableLevelAsset>().at(0);
            // The handle is copied out of the component so that it can still be asked after the
            // load entity has died.
            const LS::TemplateLoadHandle handleA = loadA.Get<LS::AddressableLevelAsset>().Handle;
            // Held weakly on purpose: a strong pointer here would keep the template alive by
            // itself, and expired() below could not become true.
            const std::weak_ptr<Engine::ObjectTemplate> templateA = handleA->Result();
            const Engine::Ptr<Engine::GameObject> rootA = Find(w, "a")->Self();
            // A unit's leftover made during play belongs to the level too.
            const Engine::Ptr<Engine::GameObject> puddle = w.Scenes.ActiveScene().CreateObject("Puddle").Self();
            const Ecs::Entity leftover = w.Pipe.World.NewEntity();
            // Get on the new entity adds the component, so this call alone tags the leftover as
            // part of the level.
            leftover.Get<LevelEntityTag>();
            leftover.Get<ObjectView>().SceneObject = puddle;

            w.Request(1);
            // One step takes the request and marks the old level, but the new load is not finished
            // yet.
            w.Step();
            // Marked, but still in play while the next level loads.
            for (const Ecs::Entity e : levelA)
                EXPECT_TRUE(e.IsAlive() && e.Has<LS::CleanEntityTag>());
            EXPECT_TRUE(leftover.Has<LS::CleanEntityTag>());
            EXPECT_TRUE(loadA.Has<LS::CleanEntityTag>());
            // The mark alone destroys nothing; the scene object still exists at this point.
            EXPECT_TRUE(rootA);

            ASSERT_TRUE(w.StepUntilSpawned());
            for (const Ecs::Entity e : levelA)
                EXPECT_FALSE(e.IsAlive());
            EXPECT_FALSE(leftover.IsAlive());
            EXPECT_FALSE(rootA);
            EXPECT_FALSE(puddle);
            EXPECT_FALSE(loadA.IsAlive());
            // The copied handle shows that the load was released, and the weak pointer below that
            // nothing else kept the template.
            EXPECT_FALSE(handleA->IsValid());
            EXPECT_TRUE(templateA.expired());

            const auto levelB = w.With<LevelEntityTag>();
            // The root and Crate make two.
            ASSERT_EQ(levelB.size(), 2u);
            // A mark on the new entities would count them among the old level's and let the
            // cleanup take them too.
            for (const Ecs::Entity e : levelB)
                EXPECT_FALSE(e.Has<LS::CleanEntityTag>());
            const auto loads = w.With<LS::AddressableLevelAsset>();
            // One load entity stays behind and still holds a result: the template of the level on
            // screen is kept for as long as that level is.
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_TRUE(loads[0].Get<LS::AddressableLevelAsset>().Handle->Result());
        }

        struct BadLevelCase
        {
            const char* Name;
            const char* Address;
            const char* FileText;  // nullptr: no file at all
            // Text expected in the error logged for the asset itself, apart from the spawner's own
            // message about the failed load.
            const char* AssetComplaint;
        };

        class FailedLoad : public ::testing::TestWithParam<BadLevelCase>
        {
        };

        // A failed load leaves the player where they were: the old level stays alive though
        // marked, the loading view stays up, and the error comes back frame after frame until
        // another request succeeds.
        TEST_P(FailedLoad, IsReportedOnEveryFrameWhileThePreviousLevelStaysAndALaterRequestWorks)
        {
            const BadLevelCase& c = GetParam();
            LevelWorld w;
            WriteLevels(w);
            // Without text no file is written, so the address in the catalogue points at nothing.
            if (c.FileText)
                w.Write(c.Address, std::string(c.FileText));
            w.Build(Mode::addresable, {"levels/a.json", c.Address});
            w.Request(0);
            ASSERT_TRUE(w.StepUntilSpawned());
            const auto levelA = w.With<LevelEntityTag>();

            Engine::ScopedLogCapture log;
            w.Request(1);
            w.Steps(4);  // the request frame, then the load fails three frames later
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.AssetComplaint));
            const std::string expected = std::string("<color=darkblue>LevelSpawner:</color> Addresables load operation failed "
                                                     "<color=red>FailedAdress: ") +
                                         c.Address + "</color>\nLOOK AT: docs/architecture.md#level-spawning \n\n";
            // The log is cleared before each step and the whole list is compared, so this asks for
            // exactly one error per frame and shows that the asset's complaint is not repeated
            // with it.
            for (int frame = 0; frame < 3; ++frame)
            {
                log.Clear();
                w.Step();
                EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{expected});
            }
            // The 1 is from the first level; the failed one was not announced.
            EXPECT_EQ(w.After->FramesSeen, 1);
            EXPECT_TRUE(w.ViewShown());
            for (const Ecs::Entity e : levelA)
                EXPECT_TRUE(e.IsAlive() && e.Has<LS::CleanEntityTag>());

            // The game goes on: the next request brings a level and clears the old one.
            w.Request(0);
            // Level 0 is loaded anew, although its earlier copy is still in the scene, waiting
            // with its mark.
            ASSERT_TRUE(w.StepUntilSpawned());
            for (const Ecs::Entity e : levelA)
                EXPECT_FALSE(e.IsAlive());
            // Three entities are one copy of level "a"; had the marked copy stayed, there would be
            // six.
            EXPECT_EQ(w.With<LevelEntityTag>().size(), 3u);
        }

        // The broken file ends right after a colon, so the parser runs out of text where a value
        // has to come.
        INSTANTIATE_TEST_SUITE_P(Cases, FailedLoad,
                                 ::testing::Values(BadLevelCase{"MissingFile", "levels/missing.json", nullptr, "levels/missing.json: cannot open"},
                                                   BadLevelCase{"BrokenJson", "levels/broken.json", "{\"name\": ", "levels/broken.json: broken JSON"}),
                                 [](const auto& info) { return std::string(info.param.Name); });

        // A provider without a catalogue still starts. A request made to it ends as a failed load
        // with an empty address, and the frames go on.
        TEST(LevelSpawnerProvider, MissingCatalogueIsReportedAndRequestsFailWithoutStoppingTheGame)
        {
            LevelWorld w;
            Engine::ScopedLogCapture log;
            // Provider and Start are called separately here so that _levels can be cleared in
            // between, before the provider is started.
            LS::LevelSpawnerProvider& provider = w.Provider(Mode::addresable, {});
            provider._levels = nullptr;
            w.Start(provider);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LevelSpawnerProvider on LevelSpawner: _levels names no level catalogue"));

            w.Request(0);
            w.Steps(5);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Addresables load operation failed <color=red>FailedAdress: </color>"));
            EXPECT_EQ(w.After->FramesSeen, 0);
        }

        // Fixes the order inside the group, which the timing of both signals depends on.
        TEST(LevelSpawnerProvider, GroupHoldsTheSpawnerOfItsModeBetweenTheTwoSignalRemovers)
        {
            for (const Mode mode : {Mode::addresable, Mode::sceneAdditive})
            {
                LevelWorld w;
                LS::LevelSpawnerProvider& provider = w.Provider(mode, {"levels/a.json"});
                Ecs::Systems endFrame(w.Pipe.World);
                const auto group = provider.GetSystems(w.Pipe.World, endFrame, w.Pipe.Systems);
                EXPECT_EQ(group->Name(), "LevelSpawner");
                // The provider puts its systems in the returned group and adds none to the
                // end-of-frame list.
                EXPECT_TRUE(endFrame.Members().empty());
                ASSERT_EQ(group->Members().size(), 4u);
                // The spawned signal is removed at the start of the group, ahead of the spawner. A
                // signal raised in one frame is thus seen by systems after the group in that frame
                // and by systems before it in the next, then goes, which gives both one sighting.
                EXPECT_NE(dynamic_cast<Ecs::RemoveOneFrame<LS::LevelSpawnedSignal>*>(group->Members()[0].get()), nullptr);
                if (mode == Mode::addresable)
                    EXPECT_NE(dynamic_cast<LS::AddressableLevelSpawner*>(group->Members()[1].get()), nullptr);
                else
                    EXPECT_NE(dynamic_cast<LS::AdditiveSceneMode::AdditiveSceneLoadSpawner*>(group->Members()[1].get()), nullptr);
                // Requests are removed after the spawner has had its turn, so it can read them
                // first and doesn't meet them again in the next frame.
                EXPECT_NE(dynamic_cast<Ecs::RemoveOneFrame<LS::SpawnLevelSignal>*>(group->Members()[2].get()), nullptr);
                // Cleanup comes after the spawner, so the old level can go in the same frame in
                // which the new one appears.
                EXPECT_NE(dynamic_cast<LS::SpawnedLevelCleanupSystem*>(group->Members()[3].get()), nullptr);
            }
        }
    }
}
