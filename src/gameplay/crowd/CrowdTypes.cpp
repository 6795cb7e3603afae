// Registration of the crowd's authored types under their class names.
#include "gameplay/crowd/CrowdTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/crowd/CrowdUnitTemplate.h"

namespace Modules::Vardok
{
    void RegisterCrowdTypes(Engine::TypeRegistry& types)
    {
        types.RegisterComponent<Crowd::EntityTemplates::CrowdUnitTemplate>("CrowdUnitTemplate");
        types.RegisterConfig<Crowd::Data::CrowdConfig>("CrowdConfig");
    }
}
