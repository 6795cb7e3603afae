// Rigidbody: counts the enable and disable changes the collision world watches.
#include "engine/physics/Rigidbody.h"

namespace Engine
{
    namespace
    {
        std::uint64_t changes = 0;
    }

    void Rigidbody::OnEnable() { ++changes; }
    void Rigidbody::OnDisable() { ++changes; }
    std::uint64_t Rigidbody::ChangeCount() { return changes; }
}
