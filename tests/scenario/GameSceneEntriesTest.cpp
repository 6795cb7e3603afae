// The game scene's level-spawning entries (tests/levels/data/game_scene_entries.json: the
// provider in the root's list, the loading view under the UI root) load without complaint
// and, in both modes, turn a request into a level while the loading view comes and goes.
#include "levels/LevelTestWorld.h"
#include "scenario/WholeGameTypes.h"

#include "engine/anim/Animators.h"
#include "root/ecs/EcsStartup.h"

namespace LevelTest
{
    namespace
    {
        class GameSceneEntries : public ::testing::TestWithParam<int>
        {
        };

        TEST_P(GameSceneEntries, RequestBecomesALevelBehindTheLoadingView)
        {
            auto w = LevelWorld::Game(RegisterWholeGameTypes);
            Engine::ScopedLogCapture log;
            nlohmann::json scene;
            std::ifstream(VARDOK_TEST_DATA_DIR "/../scenario/data/game_scene_entries.json") >> scene;
            scene["objects"][1]["components"][0]["_spawnerMode"] = GetParam();
            const auto path = std::filesystem::temp_directory_path() /
                              ("vardok-levels-scene-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()) + ".json");
            std::ofstream(path) << scene.dump();
            w->Scenes.LoadScene(path.string());
            w->Scenes.ApplyPending();
            std::filesystem::remove(path);

            const auto& roots = Modules::Root::ECS::EcsStartup::Running();
            ASSERT_EQ(roots.size(), 1u);
            Modules::Root::ECS::EcsStartup& root = *roots.front();
            Engine::GameObject* view = w->Scenes.ActiveScene().Find("UIRoot/LevelLoadingView");
            ASSERT_NE(view, nullptr);

            Ecs::World& world = *root.World();
            world.Get<LS::SpawnLevelSignal>(world.NewEntity()).LevelID = 0;
            auto& level = world.GetFilter<Ecs::Filter<Ecs::Inc<LS::LevelEntityTag>>>();
            bool viewWasUp = false;
            for (int frame = 0; frame < 90; ++frame)
            {
                w->Clock->BeginFrame(Frame);
                w->Scenes.ApplyPending();
                root.RunFrame();
                Engine::Animators::Step(Frame, Frame);
                viewWasUp |= level.IsEmpty() && view->ActiveSelf();
            }
            EXPECT_TRUE(viewWasUp);
            EXPECT_GT(level.Count(), 80);
            EXPECT_FALSE(view->ActiveSelf());  // hidden, and switched off by its animation
            std::vector<std::string> complaints;
            for (const Engine::LogRecord& record : log.Records())
                if (record.Level != Engine::LogLevel::Info)
                    complaints.push_back(record.Message);
            EXPECT_TRUE(complaints.empty()) << complaints.front();
            w->Scenes.ActiveScene().DestroyAll();  // the root goes while the test's services are current
        }

        INSTANTIATE_TEST_SUITE_P(Modes, GameSceneEntries, ::testing::Values(0, 1),
                                 [](const auto& info) { return info.param == 0 ? std::string("Addressable") : std::string("SceneAdditive"); });
    }
}
