// The missing-wallets error, one wording for every handler.
#include "flow/handlers/MissingWallets.h"

#include <string>

#include "engine/core/Log.h"

namespace Modules::Vardok::EventHandlers
{
    // Joins the caller's system name and the skipped action into one error line; it only logs, so
    // callers must branch around the null wallet themselves.
    void LogMissingWallets(const char* system, const char* skipped)
    {
        Engine::Log::Error(std::string("<color=darkblue>Vardok:</color> ") + system +
                           ": no WalletsFacade was injected (is the currency provider in the main provider list?); " +
                           skipped + " is skipped");
    }
}
