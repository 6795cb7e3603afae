// Depth count and graveyard behind HookScope (the engine runs on one thread).
#include "engine/scene/HookScope.h"

#include <vector>

namespace Engine
{
    namespace
    {
        int depth = 0;

        std::vector<std::unique_ptr<Object>>& Graveyard()
        {
            static std::vector<std::unique_ptr<Object>> graveyard;
            return graveyard;
        }
    }

    HookScope::HookScope() { ++depth; }

    HookScope::~HookScope()
    {
        if (--depth > 0)
            return;
        // Moved out first: a destructor that retires more frees those at once (depth 0).
        std::vector<std::unique_ptr<Object>> dead = std::move(Graveyard());
        Graveyard().clear();
    }

    void HookScope::Retire(std::unique_ptr<Object> object)
    {
        if (depth > 0)
            Graveyard().push_back(std::move(object));
        // Otherwise `object` is freed on return.
    }
}
