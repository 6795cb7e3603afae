// One authored entry of a provider list: a scene component or a config asset, or nothing.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::Root::ECS
{
    struct ProviderEntry
    {
        Engine::Ptr<Engine::Component> SceneProvider;
        std::shared_ptr<Engine::ConfigAsset> AssetProvider;

        // The provider behind the entry, or nullptr when the entry is empty or not a provider.
        [[nodiscard]] ISystemsProvider* Resolve() const
        {
            if (Engine::Component* component = SceneProvider.Get())
                return dynamic_cast<ISystemsProvider*>(component);
            return dynamic_cast<ISystemsProvider*>(AssetProvider.get());
        }

        // Authored as {"component": "path/in/scene:Type"} or {"asset": "configs/x.json"}.
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("component", SceneProvider);
            v.Field("asset", AssetProvider);
        }

        static ProviderEntry FromAsset(std::shared_ptr<Engine::ConfigAsset> asset)
        {
            return ProviderEntry{nullptr, std::move(asset)};
        }
        static ProviderEntry FromComponent(Engine::Component& component)
        {
            return ProviderEntry{Engine::PtrOf(&component), nullptr};
        }
    };
}
