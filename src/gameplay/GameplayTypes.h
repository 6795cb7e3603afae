// Registers every authored type of the gameplay module: combat, player, enemies, crowd and HUD.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules::Vardok
{
    void RegisterGameplayTypes(Engine::TypeRegistry& types);
}
