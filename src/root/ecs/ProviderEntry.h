// One authored entry of a provider list: a scene component or a config asset, or nothing.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/scene/Component.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::Root::ECS
{
    struct ProviderEntry
    {
        Engine::Ptr<Engine::Component> SceneProvider;
        std::shared_ptr<void> AssetHolder;         // keeps a config-asset provider alive
        ISystemsProvider* AssetProvider = nullptr;  // that asset, if it is a provider

        // The provider behind the entry, or nullptr when the entry is empty or not a provider.
        [[nodiscard]] ISystemsProvider* Resolve() const
        {
            if (Engine::Component* component = SceneProvider.Get())
                return dynamic_cast<ISystemsProvider*>(component);
            return AssetProvider;
        }

        template <typename T>
        static ProviderEntry FromAsset(std::shared_ptr<T> asset)
        {
            ProviderEntry entry;
            if constexpr (std::is_base_of_v<ISystemsProvider, T>)
                entry.AssetProvider = asset.get();
            else if constexpr (std::is_polymorphic_v<T>)
                entry.AssetProvider = dynamic_cast<ISystemsProvider*>(asset.get());
            entry.AssetHolder = std::move(asset);
            return entry;
        }
        static ProviderEntry FromComponent(Engine::Component& component)
        {
            return ProviderEntry{Engine::PtrOf(&component), nullptr, nullptr};
        }
    };
}
