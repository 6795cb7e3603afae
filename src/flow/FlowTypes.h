// Registers the game-flow module's authored types: the gameplay systems provider.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterFlowTypes(Engine::TypeRegistry& types);
