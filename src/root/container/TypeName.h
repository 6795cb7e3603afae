// Dotted full names of C++ types ("Modules.Currency.WalletsFacade"), as messages show them.
#pragma once

#include <string>
#include <typeindex>

namespace Modules::Root::ContainerComponentModel
{
    [[nodiscard]] std::string FullTypeName(std::type_index type);
}
