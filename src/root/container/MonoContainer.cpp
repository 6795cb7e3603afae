// Installation steps of the scene-level containers and their choice of top container.
#include "root/container/MonoContainer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Modules::Root::ContainerComponentModel
{
    // Gives a scene object a container by wrapping an inner Container, to which lookups and
    // bindings are forwarded. Creation triggers Init, which installs first: a virtual
    // CreateContainer picks the top container, then the authored installers and components bind
    // their objects through this wrapper. The inner Container then injects and initialises them. A
    // plain container chains to the scene container and a scene container to the app container, so
    // the upper one must be installed first to be found.
    void MonoContainer::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_monoInstallers", _monoInstallers);
        v.Field("_monoComponents", _monoComponents);
        v.Field("_soInstallers", _soInstallers);
        v.Field("_soComponents", _soComponents);
        v.Field("_useCustomTopContainer", _useCustomTopContainer);
        v.Field("_topContainer", _topContainer);
    }

    void MonoContainer::Created()
    {
        // Catches InjectorException too, since it derives from std::runtime_error; the message
        // names the owner so the failing scene object can be found.
        try
        {
            Init();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error(std::string("Container on \"") + Owner().Name() + "\": " + error.what());
        }
    }

    void MonoContainer::CreateContainerWithTop(IContainer* top)
    {
        _container = std::make_unique<Container>(top);
    }

    void MonoContainer::CreateContainer()
    {
        // With the custom flag set, an empty _topContainer means no top at all; there is no
        // fallback to the scene container.
        IContainer* top = _useCustomTopContainer ? static_cast<IContainer*>(_topContainer.Get())
                                                 : static_cast<IContainer*>(SceneContainer::Instance());
        CreateContainerWithTop(top);
    }

    // Reads _topContainer without looking at _useCustomTopContainer; when it is empty, the app
    // container ends the chain.
    void AppContainer::CreateContainer() { CreateContainerWithTop(_topContainer.Get()); }

    void SceneContainer::CreateContainer()
    {
        IContainer* top = _useCustomTopContainer ? static_cast<IContainer*>(_topContainer.Get())
                                                 : static_cast<IContainer*>(AppContainer::Instance());
        CreateContainerWithTop(top);
    }

    void MonoContainer::Install() { InstallBase(); }

    void MonoContainer::InstallBase()
    {
        if (_installed)
            return;
        // Must come before the first Bind, because the virtual call decides which chain the new
        // container joins.
        CreateContainer();
        // Non-owning: the scene owns its objects.
        Bind<Engine::GameObject>(std::shared_ptr<Engine::GameObject>(std::shared_ptr<void>(), &Owner()));
        // Installers run before the single components, and scene entries before assets within each
        // pair. A later binding of the same type wins, so one from _soComponents replaces one made
        // by an installer.
        for (auto& installer : _monoInstallers)
            if (AMonoInstaller* mono = installer.Get())
                mono->Install(*this);
        for (auto& installer : _soInstallers)
            if (installer)
                installer->Install(*this);
        for (auto& element : _monoComponents)
            RegisterComponentElement(*this, element.Get(), "_monoComponents");
        for (auto& element : _soComponents)
            RegisterAssetElement(*this, element.get(), "_soComponents");
        // The inner container was built from a top container alone and has no installers, so this
        // call only marks it installed.
        _container->Install();
        _installed = true;
    }

    void AppContainer::Install()
    {
        if (_installed)
            return;
        // Published before InstallBase, so installers that ask for Instance() during installation
        // already get this container.
        _instance = Engine::PtrOf(this);
        Owner().DontDestroyOnLoad();
        InstallBase();
    }

    void SceneContainer::Install()
    {
        if (_installed)
            return;
        _instance = Engine::PtrOf(this);
        InstallBase();
    }

    // Calling it again is harmless once it has succeeded, as both steps check their own flags.
    // After a failed injection, it skips installation and retries the injections.
    void MonoContainer::Init()
    {
        Install();
        _container->Init();
    }

    // Lets lookups and bindings work before Install has run, by creating the inner container on
    // first use with the same choice of top.
    void MonoContainer::EnsureContainer()
    {
        if (!_container)
            CreateContainer();
    }

    std::shared_ptr<void> MonoContainer::Component(std::type_index type)
    {
        EnsureContainer();
        return _container->Component(type);
    }

    void MonoContainer::RegisterInitializable(std::shared_ptr<IInitializable> initializable)
    {
        EnsureContainer();
        _container->RegisterInitializable(std::move(initializable));
    }

    void MonoContainer::SetTopContainer(IContainer* container)
    {
        EnsureContainer();
        _container->SetTopContainer(container);
    }

    bool MonoContainer::SafeGetComponent(std::type_index type, std::shared_ptr<void>& component)
    {
        EnsureContainer();
        return _container->SafeGetComponent(type, component);
    }

    void MonoContainer::BindErased(std::type_index type, std::shared_ptr<void> component, SelfInjector inject)
    {
        EnsureContainer();
        _container->BindErased(type, std::move(component), inject);
    }
}
