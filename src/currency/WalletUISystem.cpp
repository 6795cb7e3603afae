// Label refresh: the balance in plain decimal.
#include "currency/WalletUISystem.h"

#include <string>

#include "currency/CurrencyLog.h"
#include "currency/WalletUI.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Modules::Currency
{
    void WalletUISystem::Run()
    {
        // However many signals are pending, one pass rewrites all labels, whichever wallet
        // changed.
        if (_signal->IsEmpty() && _uiUpdate->IsEmpty())
            return;
        for (int i : *_view)
        {
            WalletUI* label = _view->Get1(i).View.Get();
            // A label entity can outlive its screen, so the pointer is tested before use.
            if (!label || !label->Text)
                continue;
            // The authored number can lie outside the set and Get does not check its index, so Has
            // must come first. A value of 7 in a set of 3 is logged on each refresh.
            if (!_wallets->Has(label->Wallet))
            {
                Engine::Log::Error(std::string(LogPrefix) + "WalletUI on \"" + label->Owner().Name() + "\": \"Wallet\" " +
                                   std::to_string(static_cast<int>(label->Wallet)) + " is not in the wallet set of " +
                                   std::to_string(_wallets->Wallets.size()) + "; the label is left as it is");
                continue;
            }
            label->Text->Value = std::to_string(_wallets->Get(label->Wallet).Amount());
        }
    }
}
