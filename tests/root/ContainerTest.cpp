// The component container: bindings, the lookup chain, injection and the scene containers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "root/container/Container.h"
#include "root/container/InjectorException.h"
#include "root/container/MonoContainer.h"

// A service under the wallets' full name, so that messages read as in the game; the root sits
// below the currency module and its tests do not link it.
namespace Modules::Currency
{
    struct WalletsFacade
    {
        explicit WalletsFacade(int count) : Count(count) {}
        int Count;
    };
}

namespace
{
    using namespace Modules::Root::ContainerComponentModel;
    using Modules::Currency::WalletsFacade;

    struct Settings
    {
        int Value = 0;
    };

    // The order of the two Inject calls is the order in which the members are filled, and the
    // failed-injection test relies on the wallets coming first. Declarations is static, so it
    // counts over the whole test process.
    struct Consumer
    {
        std::shared_ptr<WalletsFacade> _wallets;
        std::shared_ptr<Settings> _settings;
        static inline int Declarations = 0;
        static void DeclareInjections(Reflector::Declaration<Consumer>& d)
        {
            ++Declarations;
            d.Inject(&Consumer::_wallets);
            d.Inject(&Consumer::_settings);
        }
    };

    struct Counter final : IInitializable
    {
        int Calls = 0;
        void Init() override { ++Calls; }
    };

    // The value 7 differs from the default 0, so a lookup that returns 7 must have reached this
    // installer's binding.
    struct SettingsInstaller final : ASOInstaller
    {
        void Install(IContainer& container) override { container.Bind(std::make_shared<Settings>(Settings{7})); }
    };

    // Adds a component whose fields are set before its creation hook runs, as the loader does.
    template <typename T, typename Setup>
    T& AddAuthored(Engine::GameObject& object, Setup setup)
    {
        auto component = std::make_unique<T>();
        setup(*component);
        // The deferred form hands the object ownership without running the creation hook, and
        // RunCreated runs it afterwards. It returns the component that was passed in, so the cast
        // back to T is valid.
        auto& added = static_cast<T&>(object.AddComponentDeferred(std::move(component)));
        object.RunCreated(added);
        return added;
    }

    struct SelfRegistering final : Engine::Component, IComponent
    {
        void Register(IContainer& container) override
        {
            // This aliasing constructor makes a shared_ptr that points at the component but owns
            // nothing. The game object stays the owner, so dropping the container never deletes
            // the component, and the pointer must not be used after the object is gone.
            container.Bind(std::shared_ptr<SelfRegistering>(std::shared_ptr<void>(), this));
        }
    };
}

TEST(Container, MissingTypeRaisesWithTheDottedFullName)
{
    Container container;
    try
    {
        (void)container.Component<WalletsFacade>();
        // Reached only if the lookup failed to throw.
        FAIL() << "expected InjectorException";
    }
    catch (const InjectorException& error)
    {
        // The C++ separators are turned into dots in the message.
        EXPECT_STREQ(error.what(), "Modules.Currency.WalletsFacade is not at container");
    }
    // Starts out non-null on purpose: a failed lookup must reset the pointer and not leave the old
    // service in it.
    std::shared_ptr<WalletsFacade> none = std::make_shared<WalletsFacade>(3);
    EXPECT_FALSE(container.SafeGetComponent(none));
    EXPECT_EQ(none, nullptr);
}

TEST(Container, SecondBindingWinsAndLookupsFollowTheChain)
{
    Container top;
    top.Bind(std::make_shared<Settings>(Settings{1}));
    top.Bind(std::make_shared<Settings>(Settings{2}));
    // The child is given the address of top, so top is declared first and outlives it. The child
    // has no bindings of its own, so each answer below comes from top, where the second Bind
    // replaced the 1 with a 2.
    Container scene(&top);
    EXPECT_EQ(scene.Component<Settings>()->Value, 2);
    std::shared_ptr<Settings> found;
    EXPECT_TRUE(scene.SafeGetComponent(found));
    EXPECT_EQ(found->Value, 2);
}

TEST(Container, InitInjectsAndInitialisesOnceAndReflectIsCached)
{
    Container container;
    container.Bind(std::make_shared<WalletsFacade>(3));
    container.Bind(std::make_shared<Settings>());
    auto consumer = std::make_shared<Consumer>();
    container.Bind(consumer);
    auto counter = std::make_shared<Counter>();
    container.RegisterInitializable(counter);
    container.Init();
    // The second call must do nothing, which leaves the counter at 1.
    container.Init();
    EXPECT_EQ(counter->Calls, 1);
    EXPECT_EQ(consumer->_wallets, container.Component<WalletsFacade>());
    // Equal addresses mean that both calls return one stored description. It lasts for the whole
    // process, so the count stays at 1 even when another test has already injected a Consumer.
    const auto* first = &Reflector::Reflect<Consumer>();
    EXPECT_EQ(first, &Reflector::Reflect<Consumer>());
    EXPECT_EQ(Consumer::Declarations, 1);
}

// Wallets are bound but Settings are not. The first member is filled, the second lookup throws,
// and nothing is rolled back. Bind itself does not check dependencies, so the error appears only
// in Init.
TEST(Container, FailedInjectionKeepsMembersSetSoFarAndStaysUninitialised)
{
    Container container;
    container.Bind(std::make_shared<WalletsFacade>(3));
    auto consumer = std::make_shared<Consumer>();
    container.Bind(consumer);
    EXPECT_THROW(container.Init(), InjectorException);
    EXPECT_NE(consumer->_wallets, nullptr);
    EXPECT_EQ(consumer->_settings, nullptr);
    EXPECT_FALSE(container.Initialized());
}

TEST(Container, SceneContainerFindsWhatTheAppContainerInstalledAcrossObjects)
{
    Engine::Scene scene("containers");
    Engine::GameObject& appObject = scene.CreateObject("app");
    auto& app = AddAuthored<AppContainer>(appObject, [](AppContainer& c) {
        // The installer has to be in the list before the creation hook runs, which is why this
        // container goes through AddAuthored and not AddComponent.
        c._soInstallers.push_back(std::make_shared<SettingsInstaller>());
    });
    EXPECT_EQ(AppContainer::Instance(), &app);
    EXPECT_TRUE(appObject.SurvivesSceneLoad());

    Engine::GameObject& sceneObject = scene.CreateObject("scene");
    auto& local = sceneObject.AddComponent<SceneContainer>();
    // Nothing here links the scene object to the app object. The 7 shows that the lookup went on
    // to the app container by itself.
    EXPECT_EQ(local.Component<Settings>()->Value, 7);
    EXPECT_EQ(local.Component<Engine::GameObject>().get(), &sceneObject) << "own object bound first";
    // Neither container has this service, so the search ends with false and no exception.
    std::shared_ptr<WalletsFacade> missing;
    EXPECT_FALSE(local.SafeGetComponent(missing));
    Engine::Destroy(appObject.Self());
    // The instance is cleared by the time Destroy returns, so there is no stale pointer to a
    // destroyed container.
    EXPECT_EQ(AppContainer::Instance(), nullptr);
}

TEST(Container, ListedComponentsRegisterAndNonComponentsAreLoggedAndSkipped)
{
    Engine::ScopedLogCapture log;
    Engine::Scene scene("containers");
    Engine::GameObject& object = scene.CreateObject("holder");
    auto& self = object.AddComponent<SelfRegistering>();
    // A bare component without the IComponent interface, placed on a child object.
    auto& plain = object.CreateChild("plain").AddComponent<Engine::Component>();
    auto& container = AddAuthored<MonoContainer>(object, [&](MonoContainer& c) {
        // The plain component is listed first, so finding the second one shows that the loop goes
        // on after logging the bad entry.
        c._monoComponents = {Engine::PtrOf<Engine::Component>(&plain), Engine::PtrOf<Engine::Component>(&self)};
    });
    EXPECT_EQ(container.Component<SelfRegistering>().get(), &self);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is not an IComponent"));
}
