// Cheap exact-type checks for the toolkit's own components: each has a static type name
// with one address in the program, so comparing TypeName() pointers replaces dynamic_cast
// on the per-frame paths. A subclass that keeps its base's TypeName counts as the base.
#pragma once

#include "engine/scene/GameObject.h"

namespace Engine
{
    template <typename T>
    [[nodiscard]] T* KnownAs(Component* c)
    {
        return c->TypeName() == T::Name ? static_cast<T*>(c) : nullptr;
    }

    // The first live component of that toolkit type on the object.
    template <typename T>
    [[nodiscard]] T* FindKnown(const GameObject& object)
    {
        for (const auto& c : object.Components())
            if (T* t = KnownAs<T>(c.get()); t && t->IsAlive())
                return t;
        return nullptr;
    }
}
