// Writes a live object tree as template-shaped JSON for Clone (current field values).
#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/JsonWriter.h"
#include "engine/assets/RefScope.h"

namespace Engine
{
    class GameObject;
    class TypeRegistry;

    class TreeWriter
    {
    public:
        explicit TreeWriter(const TypeRegistry& types) : _types(types) {}

        [[nodiscard]] nlohmann::json Write(GameObject& root);
        // Targets outside the tree that the written JSON refers to.
        CloneTables Tables;

    private:
        void Index(GameObject& object);
        [[nodiscard]] nlohmann::json WriteNode(GameObject& object);

        const TypeRegistry& _types;
        CloneIndex _index;
    };
}
