// What NavCrowd::SetDestinations leaves to search once its targets are snapped onto the
// mesh, so that a batch can make the searches of many agents on the worker pool.
#pragma once

#include <cstddef>

namespace Engine
{
    // The goals [Begin, Begin + Count) of a goal list, from the last target back. Count 0:
    // the call is finished and returned Result.
    struct NavDestinationGoals
    {
        std::size_t Begin = 0;
        std::size_t Count = 0;
        bool Result = false;
        // A goal lay apart from the one after it: the search of the last goal starts afresh.
        bool Jumped = false;
        bool LastSnapped = false;
        // The agent's start polygon is valid, so no search needs the mesh's nearest-point
        // recovery: any thread may make them, with its own query.
        bool StartValid = false;
    };
}
