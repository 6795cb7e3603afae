// The plain container: bindings in order, installers, initialisables and a top container.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "root/container/IContainer.h"

namespace Modules::Root::ContainerComponentModel
{
    class Container final : public IContainer
    {
    public:
        Container() = default;
        explicit Container(std::vector<IInstaller*> installers) : _installers(std::move(installers)) {}
        explicit Container(IContainer* topContainer) : _topContainer(topContainer) {}

        void Install() override;
        // Installs if needed, then injects every bound object in binding order and initialises
        // the registered initialisables; a second call does nothing. If an injection raises,
        // the error propagates and the container stays uninitialised.
        void Init() override;
        [[nodiscard]] std::shared_ptr<void> Component(std::type_index type) override;
        void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
        void SetTopContainer(IContainer* container) override { _topContainer = container; }
        [[nodiscard]] bool SafeGetComponent(std::type_index type, std::shared_ptr<void>& component) override;
        using IContainer::Component;
        using IContainer::SafeGetComponent;

        [[nodiscard]] bool Installed() const { return _installed; }
        [[nodiscard]] bool Initialized() const { return _initialized; }

        void BindErased(std::type_index type, std::shared_ptr<void> component, SelfInjector inject) override;

    private:
        struct Binding
        {
            std::type_index Type;
            std::shared_ptr<void> Object;
            SelfInjector Inject;
        };
        std::vector<Binding> _components;
        std::unordered_map<std::type_index, std::size_t> _index;
        std::vector<IInstaller*> _installers;
        std::vector<std::shared_ptr<IInitializable>> _initializables;
        bool _installed = false;
        bool _initialized = false;
        IContainer* _topContainer = nullptr;
    };
}
