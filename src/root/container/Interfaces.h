// The container's contracts: installers fill it, components register themselves,
// initialisables run once everything is bound.
#pragma once

namespace Modules::Root::ContainerComponentModel
{
    class IContainer;

    class IInstaller
    {
    public:
        virtual ~IInstaller() = default;
        virtual void Install(IContainer& container) = 0;
    };

    class IComponent
    {
    public:
        virtual ~IComponent() = default;
        virtual void Register(IContainer& container) = 0;
    };

    class IInitializable
    {
    public:
        virtual ~IInitializable() = default;
        virtual void Init() = 0;
    };
}
