// Creation of the application's wallet set.
#include "currency/CurrencyInstaller.h"

#include <memory>
#include <string>

#include "currency/CurrencyLog.h"
#include "currency/WalletsFacade.h"
#include "engine/core/Log.h"

namespace Modules::Currency::Installers
{
    void CurrencyInstaller::Install(Root::ContainerComponentModel::IContainer& container)
    {
        // This check only reports. WalletsFacade raises the count itself, so a _totalWallets of 2
        // logs the error and still yields wallets 0, 1 and 2.
        if (_totalWallets < WalletsFacade::NamedWallets)
            Engine::Log::Error(std::string(LogPrefix) + "CurrencyInstaller '" + (Path().empty() ? "(made in code)" : Path()) +
                               "': \"_totalWallets\" is " + std::to_string(_totalWallets) + ", below the " +
                               std::to_string(WalletsFacade::NamedWallets) + " named wallets; " +
                               std::to_string(WalletsFacade::NamedWallets) + " are created");
        // The constructor reads the stored balances right here. CurrencyProvider later takes this
        // same shared set and gives it a world.
        container.Bind(std::make_shared<WalletsFacade>(_totalWallets));
    }
}
