// The currency module's contribution to the main pipeline: the group "currency" with the
// label system. It binds the application's wallet set to the world and injects it into every
// system of the pipeline; without an application container it makes a set of its own.
#pragma once

#include <memory>

#include "currency/WalletsFacade.h"
#include "engine/assets/ConfigAsset.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::Currency
{
    class CurrencyProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        static constexpr const char* GroupName = "currency";

        // For the labels to follow a change made by a gameplay system in the same frame, list
        // this provider after that system's provider: the change signal ends with the frame.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems) override;

        // The set injected by the last GetSystems (kept alive here for the pipeline's lifetime).
        [[nodiscard]] const std::shared_ptr<WalletsFacade>& Wallets() const { return _wallets; }

    private:
        std::shared_ptr<WalletsFacade> _wallets;
    };
}
