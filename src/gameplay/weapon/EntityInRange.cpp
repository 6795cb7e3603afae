// Pruning the attack-zone list of entities that are gone.
#include "gameplay/weapon/EntityInRange.h"

namespace Modules::Vardok::Weapon::Components
{
    void EntityInRange::ClearRefs()
    {
        if (!Refs)
            return;
        std::erase_if(*Refs, [](const Engine::Ptr<ViewHub::EntityRef>& ref) { return !ref || !ref->Entity.IsAlive(); });
    }
}
