// Registers the currency module's authored types: the provider, the installer and the label.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterCurrencyTypes(Engine::TypeRegistry& types);
