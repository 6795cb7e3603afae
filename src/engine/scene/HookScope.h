// Safe destruction inside engine callbacks: while a HookScope is open, destroyed objects
// and components are detached and test dead at once, but their memory is kept until the
// outermost scope closes, so a hook may go on running after destroying its own object.
#pragma once

#include <memory>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class HookScope
    {
    public:
        HookScope();
        ~HookScope();
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

        // Frees the object now when no scope is open, else when the outermost one closes.
        static void Retire(std::unique_ptr<Object> object);
    };
}
