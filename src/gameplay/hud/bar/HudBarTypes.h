// Registration of the gameplay HUD's bar, level label and enemy arrows under their authored names.
#pragma once

#include "engine/assets/TypeRegistry.h"

void RegisterHudBarTypes(Engine::TypeRegistry& types);
