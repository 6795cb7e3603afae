// Registry lookups by name and by C++ type.
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Log.h"

namespace Engine
{
    // Keeps two views of one set of entries: the name map owns them and the type map points into
    // it, so Add has to change both together, while the lookups only read.
    void TypeRegistry::Add(Entry entry)
    {
        auto it = _byName.find(entry.Name);
        if (it != _byName.end())
        {
            if (it->second->Type == entry.Type)
                return;
            Log::Warning("TypeRegistry: \"" + entry.Name + "\" registered again for another type; the new one replaces it");
            // Done while the old entry still exists, since its Type is the key; the assignment at
            // the end destroys that entry, and the type map must not point to it by then.
            _byType.erase(it->second->Type);
        }
        const std::string name = entry.Name;
        auto owned = std::make_unique<Entry>(std::move(entry));
        _byType.insert_or_assign(owned->Type, owned.get());
        _byName[name] = std::move(owned);
    }

    const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const
    {
        auto it = _byName.find(name);
        return it == _byName.end() ? nullptr : it->second.get();
    }

    const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) const
    {
        auto it = _byType.find(type);
        return it == _byType.end() ? nullptr : it->second;
    }

    std::string TypeRegistry::NameOf(std::type_index type) const
    {
        const Entry* entry = Find(type);
        return entry ? entry->Name : type.name();
    }
}
