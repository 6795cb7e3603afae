// The currency module's prefix on engine log messages.
#pragma once

namespace Modules::Currency
{
    inline constexpr const char* LogPrefix = "<color=olive>Currency:</color> ";
}
