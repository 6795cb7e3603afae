// Storage of the member lists; entries are never cleared.
#include "root/container/Reflector.h"

namespace Modules::Root::ContainerComponentModel
{
    std::unordered_map<std::type_index, Reflector::Members>& Reflector::Cache()
    {
        static std::unordered_map<std::type_index, Members> cache;
        return cache;
    }

    std::unordered_map<std::type_index, bool>& Reflector::Cached()
    {
        static std::unordered_map<std::type_index, bool> cached;
        return cached;
    }
}
