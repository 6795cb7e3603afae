// Base of authored configuration classes. A config asset file is a JSON object whose
// "type" names a class registered with TypeRegistry::RegisterConfig; the other keys are
// read through the class's `void Fields(FieldVisitor&)`. Loaded once per path and shared.
#pragma once

#include "engine/assets/Asset.h"

namespace Engine
{
    class ConfigAsset : public Asset
    {
    };
}
