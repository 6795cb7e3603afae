// Registers the input module's authored types: the pointer listener, the joystick panel,
// the joystick tuning and the providers.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

void RegisterInputTypes(Engine::TypeRegistry& types);
