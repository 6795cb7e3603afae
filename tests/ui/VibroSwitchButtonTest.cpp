// The haptics toggle: the graphics it shows, the stored flag it writes through the
// container's settings, and the scale pulse on each press.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "root/container/MonoContainer.h"
#include "ui/vibro/VibroSwitchButton.h"
#include "utils/vibro/VibroSettingsInstaller.h"

using Modules::VibroService::VibroSettings;
using Modules::VibroService::VibroSwitchButton;
namespace Container = Modules::Root::ContainerComponentModel;

namespace
{
    // Checks the haptics toggle with and without an application container. A test may store a flag
    // first, then calls InstallSettings, then MakeButton, and presses the button by calling its
    // pointer handler directly. The result is read from the preference store, the static
    // VibroEnabled flag, the two graphics and the button's scale. Tweens advance only when a test
    // steps them, so the pulse can be checked at exact times.
    struct VibroButtonTest : ::testing::Test
    {
        VibroButtonTest()
        {
            Engine::PreferenceStore::SetCurrent(store);
            Engine::Tweens::SetCurrent(&tweens);
        }
        ~VibroButtonTest() override
        {
            // The objects go before the tween runner and the store are withdrawn, so teardown
            // still finds both.
            scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
            // Static state survives the fixture, so it is put back to on for the next test.
            VibroSettings::VibroEnabled = true;
        }

        // The application container with the settings installer, as the initialisation scene has.
        Container::AppContainer& InstallSettings()
        {
            // Must come before MakeButton if the button is to find the settings, and after any
            // SetInt the test wants the settings to read.
            Engine::GameObject& object = scene.CreateObject("App");
            auto container = std::make_unique<Container::AppContainer>();
            container->_soInstallers.push_back(std::make_shared<Modules::VibroService::Installers::VibroSettingsInstaller>());
            auto& added = static_cast<Container::AppContainer&>(object.AddComponentDeferred(std::move(container)));
            // Runs the creation step held back by AddComponentDeferred, now that the installer
            // list is filled.
            object.RunCreated(added);
            return added;
        }
        // The button, created once its views are set (as a loaded template would be).
        VibroSwitchButton& MakeButton()
        {
            Engine::GameObject& object = scene.CreateObject("Vibro");
            // Each call overwrites on and off, so they describe the latest button only.
            on = &object.CreateChild("On");
            off = &object.CreateChild("Off");
            auto button = std::make_unique<VibroSwitchButton>();
            button->_activeView = on->Self();
            button->_inActiveView = off->Self();
            auto& added = static_cast<VibroSwitchButton&>(object.AddComponentDeferred(std::move(button)));
            object.RunCreated(added);
            return added;
        }
        void Press(VibroSwitchButton& button) { button.OnPointerDown(Engine::PointerEventData{}); }

        std::shared_ptr<Engine::PreferenceStore> store = std::make_shared<Engine::PreferenceStore>();
        Engine::Tweens tweens;
        Engine::Scene scene{"vibro"};
        Engine::GameObject* on = nullptr;
        Engine::GameObject* off = nullptr;
    };
}

TEST_F(VibroButtonTest, FirstRunShowsTheActiveGraphics)
{
    InstallSettings();
    MakeButton();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

TEST_F(VibroButtonTest, AStoredTwoReadsOffAndThePressWritesOneThroughTheContainersSettings)
{
    // Stored before the settings exist, because they read the flag on construction. Only 1 counts
    // as on, so 2 reads as off.
    store->SetInt(VibroSettings::Key, 2);
    Container::AppContainer& app = InstallSettings();
    VibroSwitchButton& button = MakeButton();
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    // Pointer equality shows that the button uses the container's object and not settings of its
    // own.
    EXPECT_EQ(button._playerSettings, app.Component<VibroSettings>());

    Press(button);
    // Off flips to exactly 1, whatever other value was stored before; the next press writes 0.
    EXPECT_EQ(store->GetInt(VibroSettings::Key), 1);
    EXPECT_TRUE(app.Component<VibroSettings>()->Enabled());
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    Press(button);
    EXPECT_EQ(store->GetInt(VibroSettings::Key), 0);
    EXPECT_FALSE(VibroSettings::VibroEnabled);
}

TEST_F(VibroButtonTest, EachPressRestartsThePulseFromOnePointOne)
{
    InstallSettings();
    VibroSwitchButton& button = MakeButton();
    Engine::Transform& t = button.GetTransform();
    Press(button);
    EXPECT_FLOAT_EQ(t.LocalScale.x, 1.1f);
    // Part of the way through, the scale lies strictly between its peak and its rest value.
    tweens.Step(0.1f, 0.1f);
    EXPECT_LT(t.LocalScale.x, 1.1f);
    EXPECT_GT(t.LocalScale.x, 1.0f);

    Press(button);
    // The second press starts again from 1.1 and does not add to the scale reached so far.
    EXPECT_FLOAT_EQ(t.LocalScale.x, 1.1f);
    EXPECT_EQ(tweens.Count(), 1u) << "the running pulse was stopped";
    // 0.2 s after the restart the pulse is over. The exact comparison requires it to end on 1 on
    // all three axes, so repeated presses leave no drift.
    tweens.Step(0.2f, 0.2f);
    EXPECT_EQ(t.LocalScale, glm::vec3(1.0f));
}

TEST_F(VibroButtonTest, WithoutTheContainerItWarnsAndStillToggles)
{
    // Opened before the button is made, because the warning is logged during creation.
    Engine::ScopedLogCapture log;
    VibroSwitchButton& button = MakeButton();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no VibroSettings in the application container"));
    Press(button);
    // Nothing was stored, so the switch starts on and the first press writes 0 even without a
    // container.
    EXPECT_EQ(store->GetInt(VibroSettings::Key), 0);
    EXPECT_TRUE(off->ActiveSelf());
}
