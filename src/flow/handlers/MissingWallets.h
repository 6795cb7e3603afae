// The message of a handler that was given no wallet set.
#pragma once

namespace Modules::Vardok::EventHandlers
{
    // Logs that `system` got no WalletsFacade (the currency provider is not in the main
    // provider list) and that `skipped` did not happen.
    void LogMissingWallets(const char* system, const char* skipped);
}
