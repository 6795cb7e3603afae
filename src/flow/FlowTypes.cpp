// The game-flow module's authored types under their authored names. The flow's systems,
// handlers and trackers are built in code by VardokProvider and have nothing to author.
#include "flow/FlowTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "flow/assembly/VardokProvider.h"

void RegisterFlowTypes(Engine::TypeRegistry& types)
{
    types.RegisterConfig<Modules::Vardok::VardokProvider>("VardokProvider");
}
