/*
 * Keeps one program-wide counter; two equal readings mean nothing was noted between.
 */
#include "engine/scene/SceneChanges.h"

namespace Engine::SceneChanges
{
    namespace
    {
        std::uint64_t count = 0;
    }

    void Note() { ++count; }
    std::uint64_t Count() { return count; }
}
