// Puts the application's one wallet set into the container it installs (no world yet: changes
// before the currency provider runs are saved but not announced).
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "root/container/Installers.h"

namespace Modules::Currency::Installers
{
    class CurrencyInstaller final : public Root::ContainerComponentModel::ASOInstaller
    {
    public:
        // Far more than a game shows; each wallet is a saved balance read at start.
        static constexpr int MaxWallets = 1000;
        int _totalWallets = 3;  // how many wallets the set holds; at least the three named ones

        // Binds a new WalletsFacade under its own type. A count below three is logged and
        // raised to three; one above MaxWallets is logged and lowered to it when read.
        void Install(Root::ContainerComponentModel::IContainer& container) override;

        void Fields(Engine::FieldVisitor& v) { v.BoundedField("_totalWallets", _totalWallets, 0, MaxWallets); }
    };
}
