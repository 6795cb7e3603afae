// Registration of the crowd's authored types (its template and its config asset).
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules::Vardok
{
    // CrowdUnitTemplate; CrowdConfig.
    void RegisterCrowdTypes(Engine::TypeRegistry& types);
}
