// The engine's and every game module's authored types, as the app registers them.
#pragma once

#include "app/GameTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"

inline void RegisterWholeGameTypes(Engine::TypeRegistry& types)
{
    Engine::RegisterEngineTypes(types);
    Modules::RegisterGameTypes(types);
}
