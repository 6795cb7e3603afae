// Every input type under its authored name.
#include "input/InputTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "input/joystick/JoystickConfig.h"
#include "input/joystick/JoystickPanel.h"
#include "input/joystick/JoystickSystemsProvider.h"
#include "input/taps/UPointerListener.h"
#include "input/taps/UserInputSystems.h"

// Ties each authored name of the input module to its C++ class, with separate calls for components
// and configs. UPointerListener and JoystickPanel return these same strings from TypeName, so a
// rename has to cover both places.
void RegisterInputTypes(Engine::TypeRegistry& types)
{
    types.RegisterComponent<Modules::UserInput::UPointerListener>("UPointerListener");
    types.RegisterConfig<Modules::UserInput::UserInputSystems>("UserInputSystems");
    types.RegisterComponent<Modules::Joystick::UI::JoystickPanel>("JoystickPanel");
    types.RegisterConfig<Modules::Joystick::JoystickConfig>("JoystickConfig");
    types.RegisterConfig<Modules::Joystick::JoystickSystemsProvider>("JoystickSystemsProvider");
}
