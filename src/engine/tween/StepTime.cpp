// Duration checks shared by the tween and routine schedulers.
#include "engine/tween/StepTime.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine
{
    double SanitizeDuration(float seconds, const char* what)
    {
        if (std::isfinite(seconds) && seconds >= 0.0f)
            return seconds;
        Log::Warning(std::string(what) + ": " + std::to_string(seconds) + " s is not a finite non-negative time; 0 is used");
        return 0.0;
    }
}
