// The currency module's authored types under their authored names.
#include "currency/CurrencyTypes.h"

#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/WalletUI.h"
#include "engine/assets/TypeRegistry.h"

// Each string is the key for its type and is independent of the C++ class name; the one for
// WalletUI equals what its TypeName returns.
void RegisterCurrencyTypes(Engine::TypeRegistry& types)
{
    using namespace Modules::Currency;
    types.RegisterConfig<CurrencyProvider>("CurrencyProvider");
    types.RegisterConfig<Installers::CurrencyInstaller>("CurrencyInstaller");
    types.RegisterComponent<WalletUI>("WalletUI");
}
