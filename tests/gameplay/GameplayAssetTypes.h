// The authored types the shipped gameplay templates use: the engine's, and those of gameplay
// and every module below it.
#pragma once

#include "currency/CurrencyTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "gameplay/GameplayTypes.h"
#include "input/InputTypes.h"
#include "levels/LevelTypes.h"
#include "root/RootTypes.h"
#include "ui/UICoreTypes.h"
#include "utils/UtilsTypes.h"
#include "view/ViewTypes.h"

inline void RegisterGameplayAssetTypes(Engine::TypeRegistry& types)
{
    Engine::RegisterEngineTypes(types);
    Modules::RegisterRootTypes(types);
    Modules::RegisterViewTypes(types);
    RegisterUtilsTypes(types);
    RegisterUICoreTypes(types);
    RegisterInputTypes(types);
    RegisterCurrencyTypes(types);
    Modules::RegisterLevelTypes(types);
    Modules::Vardok::RegisterGameplayTypes(types);
}
