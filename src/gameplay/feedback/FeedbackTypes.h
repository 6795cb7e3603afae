// Registration of the player feedback (sounds, level-up burst and ring, first-play hint)
// under its authored names.
#pragma once

#include "engine/assets/TypeRegistry.h"

namespace Modules::Vardok
{
    void RegisterFeedbackTypes(Engine::TypeRegistry& types);
}
