// What is inside a unit's attack zone. The list is the same instance the unit's
// FieldOfView fills from trigger callbacks; systems only read it (and ClearRefs).
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Ptr.h"
#include "view/hub/EntityRef.h"

namespace Modules::Vardok::Weapon::Components
{
    struct EntityInRange
    {
        using RefList = std::vector<Engine::Ptr<ViewHub::EntityRef>>;
        std::shared_ptr<RefList> Refs;

        // Drops every entry whose entity is no longer alive (or whose object is gone).
        void ClearRefs();
    };
}
