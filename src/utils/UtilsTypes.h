// Registers the shared utilities' authored types: level tables, mapping ranges and the small
// scene behaviours.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterUtilsTypes(Engine::TypeRegistry& types);
