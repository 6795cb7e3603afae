// The showcase scene, loaded from the assets and run frame by frame with scripted taps:
// the start screen and the bar come up, the bar switches the four main screens through
// their chains, the start screen starts play and the joystick shows during play.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/routine/Routines.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "flow/states/GameStates.h"
#include "input/InputTypes.h"
#include "input/joystick/JoystickPanel.h"
#include "scenario/WholeGameTypes.h"
#include "root/ecs/EcsStartup.h"
#include "ui/UICoreTypes.h"
#include "ui/core/ScreenComponents.h"
#include "ui/screens/ECSUIScreen.h"
#include "utils/vibro/VibroSettings.h"

using Modules::Root::ECS::EcsStartup;

namespace
{
    // Centres of the bar's buttons (reference pixels, the screen is the reference size).
    const glm::vec2 StartButton{135, 105};
    const glm::vec2 PlayButton{405, 105};
    const glm::vec2 WinButton{675, 105};
    const glm::vec2 FailButton{945, 105};

    // Fixture that installs its own clock, input, preferences, routines, tweens and assets as the
    // current ones, then loads the scene against them, so each test starts from a freshly loaded
    // scene. The destructor undoes this, because those slots outlive the fixture.
    class ShowcaseTest : public ::testing::Test
    {
    protected:
        ShowcaseTest()
        {
            Engine::Screen::Current().Resize(1080, 1920);
            Engine::Clock::SetCurrent(clock);
            Engine::Input::SetCurrent(input);
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
            Engine::Routines::SetCurrent(&routines);
            Engine::Tweens::SetCurrent(&tweens);
            Engine::AssetDatabase::SetCurrent(&assets);
            Engine::RegisterEngineTypes(assets.Types());
            // Both sets of types are registered before the scene is loaded, so that its components
            // can be resolved by the database.
            Modules::RegisterGameTypes(assets.Types());
            Engine::SceneManager::SetCurrent(scenes.get());
            // The list of roots is copied before the loop, so a root that starts or stops inside
            // RunFrame does not change what is being iterated.
            runtime.MainPipeline.push_back([] {
                const auto roots = EcsStartup::Running();
                for (EcsStartup* root : roots)
                    root->RunFrame();
            });
            scenes->LoadScene("scenes/showcase.json");
            // Applied here and not left to a later frame: the first test runs no frames and
            // expects the scene's objects to be there already.
            scenes->ApplyPending();
        }
        ~ShowcaseTest() override
        {
            // The scene goes first, while the services are still current, so whatever its objects
            // do on destruction can still reach them.
            scenes.reset();
            Engine::AssetDatabase::SetCurrent(nullptr);
            Engine::Tweens::SetCurrent(nullptr);
            Engine::Routines::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::Input::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
            Engine::Screen::Current() = _saved;
            // This flag is static and the start screen test switches it off; left that way, a
            // later test in the same process would begin with it off.
            Modules::VibroService::VibroSettings::VibroEnabled = true;
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                runtime.Frame(1.0 / 60.0);
        }
        // Press and release each get a frame of their own, so a click takes two frames, a
        // thirtieth of a second. The timings in the tests below include them.
        void Click(glm::vec2 at)
        {
            input->Press(at);
            Frames(1);
            input->Release(at);
            Frames(1);
        }
        Ecs::World& World() { return *EcsStartup::Running().at(0)->World(); }
        // Null while no such screen exists. The layer has to match as well as the ID, since ID 0
        // is used on both layer 0 and layer 1.
        UICoreECS::ECSUIScreen* Screen(int layer, int id)
        {
            auto& screens = World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>();
            for (int i = 0; i < screens.Count(); ++i)
                if (const auto& s = screens.Get1(i); s.Layer == layer && s.ID == id)
                    return s.Screen.Get();
            return nullptr;
        }
        // The object of the screen's own content that its chains show and hide.
        bool Shown(int id, const std::string& part = "")
        {
            UICoreECS::ECSUIScreen* screen = Screen(0, id);
            if (!screen)
                return false;
            // An empty part asks about the screen's own object, otherwise about the child at that
            // path. A missing child counts as not shown, and so does an active child under an
            // inactive parent.
            Engine::Transform* t = part.empty() ? &screen->GetTransform() : screen->GetTransform().Find(part);
            return t && t->Owner().ActiveInHierarchy();
        }
        // Judged by the canvas being enabled, not by the object being active as in Shown. The
        // screen's object must carry a Canvas, as the result is not checked for null.
        bool GameplayShown()
        {
            UICoreECS::ECSUIScreen* screen = Screen(0, 1);
            return screen && screen->Owner().GetComponent<Engine::Canvas>()->Enabled();
        }
        int PlayStates() { return World().GetFilter<Ecs::Filter<Ecs::Inc<Modules::EventGroup::GamePlayState>>>().Count(); }

        // Declared first, so it is capturing before the engine members below are built.
        Engine::ScopedLogCapture log;
        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::Input> input = std::make_shared<Engine::Input>();
        Engine::Routines routines;
        Engine::Tweens tweens;
        Engine::AssetDatabase assets;
        // Must stay below the assets it is built from: members are constructed in the order they
        // are declared.
        std::unique_ptr<Engine::SceneManager> scenes = std::make_unique<Engine::SceneManager>(assets);
        Engine::Runtime runtime;

    private:
        // Initialised before the constructor body runs, so it holds the screen as it was before
        // the resize.
        Engine::Screen _saved = Engine::Screen::Current();
    };
}

TEST_F(ShowcaseTest, TheSceneHoldsAGroundPrimitivesACameraAndALight)
{
    ASSERT_EQ(EcsStartup::Running().size(), 1u);
    ASSERT_NE(Engine::Camera::Main(), nullptr);
    Engine::GameObject* ground = scenes->ActiveScene().Find("Ground");
    ASSERT_NE(ground, nullptr);
    const Engine::Transform& t = ground->GetTransform();
    // Half the vertical scale above the centre is the top surface, taking the mesh as one unit
    // tall.
    EXPECT_NEAR(t.Position().y + t.LocalScale.y / 2, 9.23f, 1e-4f);
    std::set<const Engine::Mesh*> meshes;
    std::set<std::tuple<float, float, float>> colours;
    int renderers = 0;
    // Only root objects are looked at. Meshes are told apart by pointer and colours by value, so
    // objects sharing either count once in its set.
    for (const auto& object : scenes->ActiveScene().RootObjects())
        if (auto* renderer = object->GetComponent<Engine::MeshRenderer>())
        {
            ++renderers;
            meshes.insert(renderer->GetMesh().get());
            const Engine::Color c = renderer->CurrentMaterial()->MainColor();
            colours.insert({c.r, c.g, c.b});
        }
    EXPECT_GE(renderers, 9);
    EXPECT_GE(meshes.size(), 3u) << "boxes, spheres and cylinders";
    EXPECT_GE(colours.size(), 5u);
    // The streamed message is evaluated only when the check fails, so front() is not reached with
    // an empty list.
    EXPECT_TRUE(log.Records().empty()) << log.Records().front().Message;
}

TEST_F(ShowcaseTest, TheBarSwitchesTheMainScreensThroughTheirChains)
{
    Frames(1);
    ASSERT_NE(Screen(1, 0), nullptr);
    EXPECT_TRUE(Shown(0));

    Click(WinButton);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(2, "Content"));
    Engine::Transform& panel = *Screen(0, 2)->GetTransform().Find("Content/Panel");
    const Engine::Transform& showPoint = *Screen(0, 2)->GetTransform().Find("Content/ShowPoint");
    // Only the click's two frames have passed. Both references are to live transforms, so the
    // check after the next 25 frames reads the new positions.
    EXPECT_LT(panel.Position().y, showPoint.Position().y - 100.0f) << "the panel is still sliding in";
    Frames(25);
    EXPECT_NEAR(panel.Position().y, showPoint.Position().y, 1e-3f);

    Click(FailButton);
    EXPECT_FALSE(Shown(3, "Content")) << "the failed screen waits half a second first";
    // Half a second is 30 frames; with the click's own two, 33 frames (0.55 s) have passed since
    // the press.
    Frames(31);
    EXPECT_TRUE(Shown(3, "Content"));
    EXPECT_FALSE(Shown(2, "Content")) << "the completed panel has slid out and been switched off";

    Click(PlayButton);
    EXPECT_TRUE(GameplayShown());
    EXPECT_FALSE(Shown(3, "Content"));

    Click(StartButton);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(GameplayShown());
    // The play button was pressed earlier too, so this also shows that switching to the gameplay
    // screen from the bar does not leave the game in play.
    EXPECT_EQ(PlayStates(), 0) << "bar taps never reach the start screen";
    EXPECT_TRUE(log.Records().empty()) << log.Records().front().Message;
}

TEST_F(ShowcaseTest, StartScreenStartsPlayAndTheJoystickShowsWhilePlaying)
{
    Frames(1);
    // A press on the toggle must flip it without also counting as the tap that starts play, hence
    // the two checks.
    Click({965, 1805});
    EXPECT_FALSE(Modules::VibroService::VibroSettings::VibroEnabled) << "the corner toggle took the press";
    EXPECT_EQ(PlayStates(), 0);

    Click({540, 1200});
    EXPECT_EQ(PlayStates(), 1);

    // Play has already started; this click brings up the gameplay screen, which holds the
    // joystick.
    Click(PlayButton);
    auto* panel = Screen(0, 1)->GetTransform().Find("Joystick")->Owner().GetComponent<Modules::Joystick::UI::JoystickPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->JoystickBody->ActiveSelf());
    input->Press({540, 900});
    Frames(1);
    // Press, move and release are each followed by a frame. The move is 100 pixels along x only,
    // so the handle must be displaced to the positive side.
    input->Move({640, 900});
    Frames(1);
    EXPECT_TRUE(panel->JoystickBody->ActiveSelf());
    EXPECT_GT(panel->Handle->AnchoredPosition().x, 0.0f);
    input->Release({640, 900});
    Frames(1);
    EXPECT_FALSE(panel->JoystickBody->ActiveSelf());
}
