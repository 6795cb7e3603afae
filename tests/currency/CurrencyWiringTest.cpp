// The currency module in the ECS root: the installer's set reaching every system through the
// provider, the provider's own set without an application container, wallet labels and the
// authored assets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "currency/CurrencyChangedSignal.h"
#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/CurrencyTypes.h"
#include "currency/WalletUI.h"
#include "currency/WalletsFacade.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "root/container/Container.h"
#include "root/container/MonoContainer.h"
#include "root/ecs/EcsStartup.h"
#include "ui/core/ScreenComponents.h"

namespace
{
    using namespace Modules::Currency;
    using Modules::Root::ECS::EcsStartup;
    using Modules::Root::ECS::ProviderEntry;

    using Action = std::function<void(WalletsFacade&, Ecs::World&)>;

    // Stands in for a gameplay system: acts on the injected wallet set when asked.
    class GameplayProbe final : public Ecs::IRunSystem
    {
    public:
        // Keeps the addresses of the provider's two fields, not copies, so a test can swap the
        // action between frames after the system has been built. The provider therefore has to
        // outlive the system.
        GameplayProbe(Action& action, WalletsFacade*& seen) : _action(&action), _seen(&seen) {}
        void Inject(Ecs::Injector& in) override { in(_world, _wallets); }
        // Publishes the injected pointer before acting, so a test can compare it with the expected
        // set even in a frame that has no action.
        void Run() override
        {
            *_seen = _wallets;
            // Frame passes nullptr when there is nothing to do, which leaves the function empty;
            // calling an empty std::function would throw.
            if (*_action)
                (*_action)(*_wallets, *_world);
        }

    private:
        Action* _action;
        WalletsFacade** _seen;
        Ecs::World* _world = nullptr;
        WalletsFacade* _wallets = nullptr;
    };

    // A gameplay provider (and the UI core's UIUpdate removal) for the root's list.
    class GameplayProvider final : public Engine::ConfigAsset, public Modules::Root::ECS::ISystemsProvider
    {
    public:
        // The probe goes into the returned group, while the removal of UIUpdate goes into the
        // end-of-frame systems handed in by the root. A refresh created by the probe is therefore
        // still there for the groups that run after it in the same frame.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&) override
        {
            auto group = std::make_unique<Ecs::Systems>(world, "Gameplay");
            group->Add<GameplayProbe>(Next, Seen);
            endFrame.OneFrame<UICoreECS::UIUpdate>();
            return group;
        }
        Action Next;
        WalletsFacade* Seen = nullptr;
    };

    // Makes a store and a clock of its own current for each test, then builds the application
    // container, root and labels on demand. The helpers have an order: stored values first, then
    // the optional container, then the root, then its labels, then frames.
    class CurrencyWiring : public ::testing::Test
    {
    protected:
        CurrencyWiring()
        {
            // The members' default initialisers have already run when this body starts, so Store
            // and Clock are valid here.
            Engine::PreferenceStore::SetCurrent(Store);
            Engine::Clock::SetCurrent(Clock);
        }
        ~CurrencyWiring() override
        {
            // The scene's objects go first, while the store and clock they were built with are
            // still current. Clearing both afterwards keeps the next test from seeing this one's
            // state.
            Scene.DestroyAll();
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }

        // The application container of the init scene, with the authored installer.
        Modules::Root::ContainerComponentModel::AppContainer& MakeAppContainer(int totalWallets)
        {
            // The installer is configured and listed before the container joins the object,
            // because RunCreated below makes the container run its installers. On return the
            // wallet set can already be fetched from it.
            auto installer = std::make_shared<Installers::CurrencyInstaller>();
            installer->_totalWallets = totalWallets;
            Engine::GameObject& object = Scene.CreateObject("AppContainer");
            auto container = std::make_unique<Modules::Root::ContainerComponentModel::AppContainer>();
            container->_soInstallers.push_back(installer);
            auto& added = static_cast<Modules::Root::ContainerComponentModel::AppContainer&>(
                object.AddComponentDeferred(std::move(container)));
            object.RunCreated(added);
            return added;
        }

        // The game scene's root with the gameplay stand-in and the currency provider, in the
        // given order.
        EcsStartup& MakeRoot(bool currencyLast = true)
        {
            Engine::GameObject& object = Scene.CreateObject("EcsRoot");
            // The object stays inactive until the provider list is filled, so the root starts with
            // the complete list. Activation also has to give the root its world, since MakeLabel
            // uses World() before any frame has run.
            object.SetActive(false);
            auto& root = object.AddComponent<EcsStartup>();
            if (currencyLast)
                root._systemProviders = {ProviderEntry::FromAsset(Gameplay), ProviderEntry::FromAsset(Currency)};
            else
                root._systemProviders = {ProviderEntry::FromAsset(Currency), ProviderEntry::FromAsset(Gameplay)};
            object.SetActive(true);
            return root;
        }

        // Wallet and Text are set before Init, which is called by hand with an empty entity. Init
        // already reports a missing text, so withText = false is enough to provoke that error
        // without running a frame.
        WalletUI& MakeLabel(EcsStartup& root, WalletType wallet, bool withText = true)
        {
            Engine::GameObject& object = Scene.CreateObject("Label");
            auto& label = object.AddComponent<WalletUI>();
            label.Wallet = wallet;
            if (withText)
                label.Text = Engine::PtrOf(&object.AddComponent<Engine::Text>());
            label.Init(*root.World(), Ecs::Entity{});
            return label;
        }

        // Runs one frame with a fixed time step. Next is overwritten on each call, so an action
        // acts in one frame only and a call without one clears the action before it.
        void Frame(EcsStartup& root, Action action = nullptr)
        {
            Gameplay->Next = std::move(action);
            Clock->BeginFrame(Engine::Clock::HeadlessFrameDelta);
            root.RunFrame();
        }

        // Asks for a redraw of the labels without touching a wallet: the new entity carries a
        // UIUpdate, which ends with the frame.
        static void Refresh(WalletsFacade&, Ecs::World& world) { world.NewEntity().Get<UICoreECS::UIUpdate>(); }

        std::shared_ptr<Engine::PreferenceStore> Store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<GameplayProvider> Gameplay = std::make_shared<GameplayProvider>();
        std::shared_ptr<CurrencyProvider> Currency = std::make_shared<CurrencyProvider>();
        // Declared last and so destroyed first, ahead of the providers and the store that its
        // objects use.
        Engine::Scene Scene{"Currency"};
    };

    TEST_F(CurrencyWiring, TheInstalledSetIsBoundToTheWorldAndInjectedIntoEverySystem)
    {
        // Stored before the container is made, because the set reads the player's balance while it
        // is being constructed.
        Store->SetInt("c_wallet_0", 30);
        auto& app = MakeAppContainer(4);
        const std::shared_ptr<WalletsFacade> installed = app.Component<WalletsFacade>();
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(installed->Wallets.size(), 4u);
        EXPECT_EQ(installed->Player().Amount(), 30);

        EcsStartup& root = MakeRoot();
        WalletUI& label = MakeLabel(root, WalletType::Player);
        // The gameplay group is listed first, so the change from 30 to 31 and its signal come
        // before the label refresh of the same frame. One frame is enough for the text to read 31.
        Frame(root, [](WalletsFacade& wallets, Ecs::World&) { wallets.Player().SetAmount(31); });
        EXPECT_EQ(Gameplay->Seen, installed.get());
        EXPECT_EQ(Currency->Wallets(), installed);
        EXPECT_EQ(label.Text->Value, "31") << "the change is announced in the root's world";
        EXPECT_EQ(root.World()->GetFilter<Ecs::Filter<Ecs::Inc<CurrencyChangedSignal>>>().Count(), 0)
            << "and the signal ends with the frame";
    }

    TEST_F(CurrencyWiring, WithoutAnAppContainerTheProviderInjectsASetOfItsOwn)
    {
        // Both balances are stored, but only the player's 8 comes back: a new set starts the round
        // reward at 0 whatever was saved, so the 4 is not seen.
        Store->SetInt("c_wallet_0", 8);
        Store->SetInt("c_wallet_1", 4);
        EcsStartup& root = MakeRoot();
        WalletUI& label = MakeLabel(root, WalletType::Player);
        // No wallet changes in this test, so the label needs the UI refresh to show the restored
        // balance.
        Frame(root, &Refresh);
        ASSERT_NE(Currency->Wallets(), nullptr);
        EXPECT_EQ(Gameplay->Seen, Currency->Wallets().get());
        EXPECT_EQ(Currency->Wallets()->Wallets.size(), 3u);
        EXPECT_EQ(Currency->Wallets()->RoundReward().Amount(), 0);
        EXPECT_EQ(label.Text->Value, "8");
    }

    TEST_F(CurrencyWiring, LabelsShowZeroAtFirstAndRefreshOnlyOnAChangeOrAUIRefresh)
    {
        EcsStartup& root = MakeRoot();
        WalletUI& player = MakeLabel(root, WalletType::Player);
        WalletUI& reward = MakeLabel(root, WalletType::RoundReward);
        Frame(root, &Refresh);
        EXPECT_EQ(player.Text->Value, "0");
        EXPECT_EQ(reward.Text->Value, "0");

        // A marker no refresh would write: a label that still shows it was not written in the
        // frame, and one that shows a number was.
        auto stale = [&] { player.Text->Value = reward.Text->Value = "stale"; };
        stale();
        Frame(root);
        EXPECT_EQ(player.Text->Value, "stale") << "nothing changed: nothing written";

        // Only the reward changes, yet the player's label turns from the marker back to 0, because
        // a change signal does not say which wallet it concerns.
        Frame(root, [](WalletsFacade& wallets, Ecs::World&) { wallets.AddRoundReward(4); });
        EXPECT_EQ(player.Text->Value, "0") << "any change refreshes every label";
        EXPECT_EQ(reward.Text->Value, "4");

        stale();
        Frame(root, &Refresh);
        EXPECT_EQ(reward.Text->Value, "4");
    }

    TEST_F(CurrencyWiring, ListedBeforeTheGameplayProviderLabelsMissItsChanges)
    {
        // Passing false lists the currency provider first, so its label refresh runs before the
        // probe in every frame.
        EcsStartup& root = MakeRoot(false);
        WalletUI& label = MakeLabel(root, WalletType::Player);
        Frame(root, [](WalletsFacade& wallets, Ecs::World&) { wallets.Player().SetAmount(5); });
        // The second frame shows that the change is lost to the label, not just late: the signal
        // of the first frame has ended and nothing raises a new one.
        Frame(root);
        EXPECT_EQ(label.Text->Value, "") << "the signal ended with the frame before the labels ran";
    }

    TEST_F(CurrencyWiring, BadLabelsAreLoggedAndTheOthersStillRefresh)
    {
        // The capture starts before the root and the labels exist, so that errors logged while
        // they are being set up are caught too.
        Engine::ScopedLogCapture log;
        EcsStartup& root = MakeRoot();
        MakeLabel(root, WalletType::Player, false);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Text\" names no text label"));
        // A set of 3 has the indices 0 to 2, so 7 names no wallet. The good label is made after
        // both bad ones and must still be refreshed.
        WalletUI& unknown = MakeLabel(root, static_cast<WalletType>(7));
        WalletUI& good = MakeLabel(root, WalletType::Player);
        Frame(root, &Refresh);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Wallet\" 7 is not in the wallet set of 3"));
        EXPECT_EQ(unknown.Text->Value, "");
        EXPECT_EQ(good.Text->Value, "0");
    }

    TEST_F(CurrencyWiring, InstallerBelowTheNamedWalletsLogsTheFieldAndCreatesThree)
    {
        Engine::ScopedLogCapture log;
        Modules::Root::ContainerComponentModel::Container container;
        Installers::CurrencyInstaller installer;
        // Below the three wallets that have names. The installer reports the field and still
        // creates 3, and it can run on a bare container without a scene or a root.
        installer._totalWallets = 1;
        installer.Install(container);
        EXPECT_EQ(container.Component<WalletsFacade>()->Wallets.size(), 3u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"_totalWallets\" is 1"));
    }

    TEST_F(CurrencyWiring, AuthoredCurrencyAssetsLoadCleanly)
    {
        Engine::ScopedLogCapture log;
        Engine::AssetDatabase assets{VARDOK_ASSETS_DIR};
        // The types have to be registered before the first LoadConfig, which needs them to build
        // the objects that the files describe.
        RegisterCurrencyTypes(assets.Types());
        const auto installer = assets.LoadConfig<Installers::CurrencyInstaller>("configs/currency/CurrencyInstaller.json");
        ASSERT_NE(installer, nullptr);
        EXPECT_EQ(installer->_totalWallets, 3);
        EXPECT_NE(assets.LoadConfig<CurrencyProvider>("configs/currency/CurrencyProvider.json"), nullptr);
        EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty());
        EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    }
}
