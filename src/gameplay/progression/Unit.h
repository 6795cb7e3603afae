// The marker of a living fighting unit (player or enemy), and its price tag when killed.
#pragma once

#include <memory>

#include "gameplay/progression/ProgressionConfig.h"

namespace Modules::Vardok::Unit::Components
{
    struct Unit
    {
        std::shared_ptr<::Modules::Vardok::Progression::Data::ProgressionConfig> ProgressionConfig;
    };
}
