// The sound toggle: the graphics it shows, the stored flag it writes through the
// container's settings, another toggle's change seen on enable, and the real-time pulse.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Audio.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "root/container/MonoContainer.h"
#include "ui/sound/SoundSwitchButton.h"
#include "utils/sound/SoundSettingsInstaller.h"

using Modules::SoundService::SoundSettings;
using Modules::SoundService::SoundSwitchButton;
namespace Container = Modules::Root::ContainerComponentModel;

namespace
{
    // Checks the sound toggle against a real application container. The container's installer
    // supplies SoundSettings, and a press goes from the button through those settings to the
    // preference store, the static SoundEnabled flag and the audio device's mute. Buttons made by
    // MakeButton share that one settings object, and each refreshes its own graphics when it is
    // enabled or pressed.
    struct SoundButtonTest : ::testing::Test
    {
        SoundButtonTest()
        {
            // SoundSettings reads the stored flag and sets the mute when it is constructed, so the
            // store and the audio device must be current before the container is created.
            Engine::PreferenceStore::SetCurrent(store);
            Engine::IAudio::SetCurrent(audio);
            Engine::Tweens::SetCurrent(&tweens);
            Engine::GameObject& object = scene.CreateObject("App");
            // The container is filled before it is attached, and its creation step is deferred
            // until RunCreated, so the installer list is complete when that step runs.
            auto container = std::make_unique<Container::AppContainer>();
            container->_soInstallers.push_back(std::make_shared<Modules::SoundService::Installers::SoundSettingsInstaller>());
            app = &static_cast<Container::AppContainer&>(object.AddComponentDeferred(std::move(container)));
            object.RunCreated(*app);
        }
        ~SoundButtonTest() override
        {
            // Objects go first, while the services they may use are still current.
            scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
            Engine::IAudio::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
            // The flag is static and outlives the fixture, so a test that switched sound off would
            // otherwise affect the next one.
            SoundSettings::SoundEnabled = true;
        }

        // Plain pointers to objects the scene owns; they are valid until DestroyAll.
        struct Made
        {
            SoundSwitchButton* Button;
            Engine::GameObject* On;
            Engine::GameObject* Off;
        };
        Made MakeButton(const std::string& name)
        {
            Engine::GameObject& object = scene.CreateObject(name);
            Engine::GameObject* on = &object.CreateChild("On");
            Engine::GameObject* off = &object.CreateChild("Off");
            auto button = std::make_unique<SoundSwitchButton>();
            // The views are set before RunCreated, because the button picks its graphics from them
            // as it comes up.
            button->_activeView = on->Self();
            button->_inActiveView = off->Self();
            auto& added = static_cast<SoundSwitchButton&>(object.AddComponentDeferred(std::move(button)));
            object.RunCreated(added);
            return {&added, on, off};
        }

        std::shared_ptr<Engine::PreferenceStore> store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::HeadlessAudio> audio = std::make_shared<Engine::HeadlessAudio>();
        Engine::Tweens tweens;
        // Declared after the services, so it is destroyed before them.
        Engine::Scene scene{"sound"};
        Container::AppContainer* app = nullptr;
    };
}

TEST_F(SoundButtonTest, PressFlipsTheSharedSwitchAndAnotherToggleShowsItWhenEnabled)
{
    Made title = MakeButton("Title");
    Made panel = MakeButton("Panel");
    EXPECT_TRUE(title.On->ActiveSelf());
    EXPECT_EQ(title.Button->_playerSettings, app->Component<SoundSettings>());
    // Disabled during the press, so the panel can only learn of the change when it is enabled
    // again.
    panel.Button->Owner().SetActive(false);

    title.Button->OnPointerDown(Engine::PointerEventData{});
    // The fallback of 9 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt(SoundSettings::Key, 9), 0);
    EXPECT_TRUE(audio->Muted());
    EXPECT_FALSE(title.On->ActiveSelf());
    EXPECT_TRUE(title.Off->ActiveSelf());

    panel.Button->Owner().SetActive(true);
    EXPECT_TRUE(panel.Off->ActiveSelf()) << "the panel's toggle shows the title's change";
    EXPECT_FALSE(panel.On->ActiveSelf());
}

TEST_F(SoundButtonTest, ThePulseRunsOnRealTimeSoThatItPlaysWhilePaused)
{
    Made made = MakeButton("Toggle");
    made.Button->OnPointerDown(Engine::PointerEventData{});
    Engine::Transform& transform = made.Button->GetTransform();
    EXPECT_NEAR(transform.LocalScale.x, 1.1f, 1e-4f);
    // The first argument is scaled time and the second real time. A pulse on scaled time would
    // still stand at 1.1 here.
    tweens.Step(0.0f, 0.3f);  // paused: no scaled time passes
    EXPECT_NEAR(transform.LocalScale.x, 1.0f, 1e-4f);
}
