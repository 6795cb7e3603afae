// Installer bases: scene-component installers and config-asset installers, and the two
// list installers that register every listed IComponent.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "root/container/IContainer.h"

namespace Modules::Root::ContainerComponentModel
{
    class AMonoInstaller : public Engine::Component, public IInstaller
    {
    };

    class ASOInstaller : public Engine::ConfigAsset, public IInstaller
    {
    };

    // Registers each element that implements IComponent; any other element is an authoring
    // error, logged with its name, and skipped so that the rest still installs.
    void RegisterComponentElement(IContainer& container, Engine::Component* element, const char* list);
    void RegisterAssetElement(IContainer& container, Engine::ConfigAsset* element, const char* list);

    class MonoInstaller final : public AMonoInstaller
    {
    public:
        std::vector<Engine::Ptr<Engine::Component>> _sceneBehaviours;
        std::vector<std::shared_ptr<Engine::ConfigAsset>> _configAssets;

        void Install(IContainer& container) override;
        const char* TypeName() const override { return "MonoInstaller"; }
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_sceneBehaviours", _sceneBehaviours);
            v.Field("_configAssets", _configAssets);
        }
    };

    class SOInstaller final : public ASOInstaller
    {
    public:
        std::vector<std::shared_ptr<Engine::ConfigAsset>> _components;

        void Install(IContainer& container) override;
        void Fields(Engine::FieldVisitor& v) { v.Field("_components", _components); }
    };
}
