// Lookups through the chain, installation and initialisation order.
#include "root/container/Container.h"

#include "root/container/InjectorException.h"
#include "root/container/TypeName.h"

namespace Modules::Root::ContainerComponentModel
{
    // Stores one shared object per type in a vector that keeps binding order, with a hash map from
    // type to vector slot. Lookups try the local map first and then climb the top containers. Init
    // runs in three stages: installers bind objects, every object bound by then gets its members
    // injected, and the initialisables run last, when they can rely on injected members.
    void Container::BindErased(std::type_index type, std::shared_ptr<void> component, SelfInjector inject)
    {
        if (auto it = _index.find(type); it != _index.end())
        {
            // Rebinding overwrites the slot in place, so the type keeps its original position in
            // the injection order.
            _components[it->second].Object = std::move(component);
            _components[it->second].Inject = inject;
            return;
        }
        // The size is read before the push, so it equals the new slot: with two bindings stored,
        // the third gets index 2.
        _index.emplace(type, _components.size());
        _components.push_back({type, std::move(component), inject});
    }

    std::shared_ptr<void> Container::Component(std::type_index type)
    {
        if (auto it = _index.find(type); it != _index.end())
            return _components[it->second].Object;
        if (_topContainer)
            return _topContainer->Component(type);
        throw InjectorException(FullTypeName(type) + " is not at container");
    }

    bool Container::SafeGetComponent(std::type_index type, std::shared_ptr<void>& component)
    {
        if (auto it = _index.find(type); it != _index.end())
        {
            component = _components[it->second].Object;
            return true;
        }
        if (_topContainer)
            return _topContainer->SafeGetComponent(type, component);
        // A miss at the end of the chain clears the caller's pointer, so no earlier value survives
        // a false answer.
        component.reset();
        return false;
    }

    void Container::RegisterInitializable(std::shared_ptr<IInitializable> initializable)
    {
        _initializables.push_back(std::move(initializable));
    }

    void Container::Install()
    {
        if (_installed)
            return;
        for (IInstaller* installer : _installers)
            installer->Install(*this);
        _installed = true;
    }

    void Container::Init()
    {
        Install();
        if (_initialized)
            return;
        // Copied: an injection may bind more (the list it walks stays as it was).
        const std::vector<Binding> bound = _components;
        for (const Binding& binding : bound)
            binding.Inject(*this, binding.Object.get());
        for (auto& initializable : _initializables)
            initializable->Init();
        // Set last, so a throwing injection leaves it false and a later Init injects again from
        // the first binding.
        _initialized = true;
    }
}
