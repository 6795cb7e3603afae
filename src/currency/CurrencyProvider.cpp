// Group layout of the currency module and where its wallet set comes from.
#include "currency/CurrencyProvider.h"

#include "currency/CurrencyChangedSignal.h"
#include "currency/WalletUISystem.h"
#include "root/container/MonoContainer.h"

namespace Modules::Currency
{
    std::unique_ptr<Ecs::Systems> CurrencyProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems)
    {
        auto group = std::make_unique<Ecs::Systems>(world, GroupName);
        group->Add<WalletUISystem>();

        // SafeGetComponent fills this pointer; both a missing container and an empty result lead
        // to the fallback set below.
        std::shared_ptr<WalletsFacade> shared;
        auto* app = Root::ContainerComponentModel::AppContainer::Instance();
        if (app && app->SafeGetComponent(shared) && shared)
        {
            shared->BindWorld(world);
            _wallets = std::move(shared);
        }
        else
            _wallets = std::make_shared<WalletsFacade>(WalletsFacade::NamedWallets, world);
        // Systems receive the set itself, not shared ownership, so _wallets has to be assigned
        // before this line and kept while they run.
        mainSystems.Inject(*_wallets);

        // Removal is registered in the end-frame group, so signals raised earlier in the frame
        // still exist when the label system runs.
        endFrame.OneFrame<CurrencyChangedSignal>();
        return group;
    }
}
