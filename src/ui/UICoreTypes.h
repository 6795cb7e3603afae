// Registers the UI core's authored types (screens, switchers, screen buttons, the safe-area
// fitter, the game's screen buttons, the haptics toggle, the catalogue and the providers).
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterUICoreTypes(Engine::TypeRegistry& types);
