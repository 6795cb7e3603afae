// A map from type to one object, chained to a top container for lookups that miss.
#pragma once

#include <memory>
#include <typeindex>

#include "root/container/Interfaces.h"
#include "root/container/Reflector.h"

namespace Modules::Root::ContainerComponentModel
{
    class IContainer
    {
    public:
        virtual ~IContainer() = default;

        virtual void Install() = 0;
        virtual void Init() = 0;
        // The object bound under `type` here or up the chain; raises InjectorException
        // ("<full type name> is not at container") when none binds it.
        [[nodiscard]] virtual std::shared_ptr<void> Component(std::type_index type) = 0;
        virtual void RegisterInitializable(std::shared_ptr<IInitializable> initializable) = 0;
        virtual void SetTopContainer(IContainer* container) = 0;
        // Like Component, but answers false instead of raising.
        [[nodiscard]] virtual bool SafeGetComponent(std::type_index type, std::shared_ptr<void>& component) = 0;

        template <typename T>
        [[nodiscard]] std::shared_ptr<T> Component()
        {
            return std::static_pointer_cast<T>(Component(std::type_index(typeid(T))));
        }
        template <typename T>
        bool SafeGetComponent(std::shared_ptr<T>& component)
        {
            std::shared_ptr<void> found;
            const bool ok = SafeGetComponent(std::type_index(typeid(T)), found);
            component = std::static_pointer_cast<T>(found);
            return ok;
        }
        // Binds under T, replacing an earlier binding of T.
        template <typename T>
        void Bind(std::shared_ptr<T> component)
        {
            BindErased(typeid(T), component, [](IContainer& c, void* object) { c.InjectMembers(Reflector::Reflect<T>(), object); });
        }
        // Fills T's injectable members from the chain; a missing type raises, keeping those set so far.
        template <typename T>
        void Inject(T& object)
        {
            InjectMembers(Reflector::Reflect<T>(), &object);
        }

    protected:
        using SelfInjector = void (*)(IContainer&, void*);
        virtual void BindErased(std::type_index type, std::shared_ptr<void> component, SelfInjector inject) = 0;
        void InjectMembers(const Reflector::Members& members, void* object)
        {
            for (const Reflector::Member& member : members)
                member.Set(object, Component(member.Type));
        }
    };
}
