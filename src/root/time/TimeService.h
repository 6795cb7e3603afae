// The clock every system reads: written by the two time systems at the head of each pipeline.
#pragma once

namespace Modules::Utils
{
    struct TimeService
    {
        float Time = 0.0f;            // scaled game clock at the start of the frame
        float DeltaTime = 0.0f;       // scaled length of the frame
        float FixedDeltaTime = 0.0f;  // length of one fixed step
    };
}
