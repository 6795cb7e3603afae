// The list installers.
#include "root/container/Installers.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Modules::Root::ContainerComponentModel
{
    // Turns authored lists into container bindings by asking each element, through dynamic_cast,
    // whether it implements IComponent and letting it register itself. Both list installers share
    // the two element functions, which take the list's name only for the error message. Null
    // elements are passed over silently, while a wrong type is logged and the loop goes on.
    void RegisterComponentElement(IContainer& container, Engine::Component* element, const char* list)
    {
        if (!element)
            return;
        if (auto* component = dynamic_cast<IComponent*>(element))
            component->Register(container);
        else
            Engine::Log::Error(std::string("Container: ") + list + " element on \"" + element->Owner().Name() +
                               "\" is not an IComponent; skipped");
    }

    void RegisterAssetElement(IContainer& container, Engine::ConfigAsset* element, const char* list)
    {
        if (!element)
            return;
        if (auto* component = dynamic_cast<IComponent*>(element))
            component->Register(container);
        else
            Engine::Log::Error(std::string("Container: ") + list + " element \"" + element->Path() +
                               "\" is not an IComponent; skipped");
    }

    void MonoInstaller::Install(IContainer& container)
    {
        // Scene behaviours register before config assets, so if both bind the same type, the
        // asset's binding replaces the earlier one.
        for (auto& element : _sceneBehaviours)
            RegisterComponentElement(container, element.Get(), "_sceneBehaviours");
        for (auto& element : _configAssets)
            RegisterAssetElement(container, element.get(), "_configAssets");
    }

    void SOInstaller::Install(IContainer& container)
    {
        for (auto& element : _components)
            RegisterAssetElement(container, element.get(), "_components");
    }
}
