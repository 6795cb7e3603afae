// Registers the shared utilities' authored types: level tables, mapping ranges, the small scene
// behaviours and the vibration settings' installer.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterUtilsTypes(Engine::TypeRegistry& types);
