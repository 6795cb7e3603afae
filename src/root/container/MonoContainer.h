// A container living on a scene object: complete as soon as its object exists.
// AppContainer survives scene changes; SceneContainer belongs to its scene.
#pragma once

#include <memory>
#include <vector>

#include "root/container/Container.h"
#include "root/container/Installers.h"

namespace Modules::Root::ContainerComponentModel
{
    // Combines an engine component with the IContainer interface, so that authored lists on a
    // scene object become a working container. Subclasses vary two points: CreateContainer chooses
    // the parent in the lookup chain, and Install can publish a static instance before the shared
    // InstallBase does the work. Storage, injection and initialisation stay in the owned inner
    // Container, and other code can reach the app and scene containers through Instance().
    class MonoContainer : public Engine::Component, public IContainer
    {
    public:
        std::vector<Engine::Ptr<AMonoInstaller>> _monoInstallers;
        std::vector<Engine::Ptr<Engine::Component>> _monoComponents;
        std::vector<std::shared_ptr<ASOInstaller>> _soInstallers;
        std::vector<std::shared_ptr<Engine::ConfigAsset>> _soComponents;
        // Chooses between _topContainer and the default parent for plain and scene containers;
        // AppContainer does not read it.
        bool _useCustomTopContainer = false;
        Engine::Ptr<MonoContainer> _topContainer;

        // The engine's creation hook: install and initialise at once. A failed injection is
        // logged (the container stays uninitialised) instead of taking the game down.
        void Created() override;
        const char* TypeName() const override { return "MonoContainer"; }
        void Fields(Engine::FieldVisitor& v);

        void Install() override;
        void Init() override;
        [[nodiscard]] std::shared_ptr<void> Component(std::type_index type) override;
        void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
        // Replaces the parent chosen by CreateContainer; later lookups that miss locally go to the
        // new one.
        void SetTopContainer(IContainer* container) override;
        [[nodiscard]] bool SafeGetComponent(std::type_index type, std::shared_ptr<void>& component) override;
        using IContainer::Component;
        using IContainer::SafeGetComponent;

        // Null until the first installation, lookup or binding creates the inner container;
        // ownership stays here.
        [[nodiscard]] Container* Inner() const { return _container.get(); }

    protected:
        void BindErased(std::type_index type, std::shared_ptr<void> component, SelfInjector inject) override;
        virtual void CreateContainer();
        void CreateContainerWithTop(IContainer* top);
        // Shared by the Install overrides, which do their own work first; it checks _installed
        // itself, so a repeated call returns early.
        void InstallBase();
        void EnsureContainer();

        std::unique_ptr<Container> _container;
        // Set only at the end of InstallBase, after the lists have been registered.
        bool _installed = false;
    };

    class SceneContainer;

    class AppContainer final : public MonoContainer
    {
    public:
        [[nodiscard]] static AppContainer* Instance() { return _instance.Get(); }
        void Install() override;
        const char* TypeName() const override { return "AppContainer"; }

    private:
        void CreateContainer() override;
        // Assigned on each first Install of an AppContainer, so the one installed last is what
        // Instance() reads.
        static inline Engine::Ptr<AppContainer> _instance;
    };

    class SceneContainer final : public MonoContainer
    {
    public:
        [[nodiscard]] static SceneContainer* Instance() { return _instance.Get(); }
        void Install() override;
        const char* TypeName() const override { return "SceneContainer"; }

    private:
        void CreateContainer() override;
        static inline Engine::Ptr<SceneContainer> _instance;
    };
}
