// The writing half of FieldVisitor, used by Clone: field values to JSON, references to
// objects inside the copied tree as node indices and every other target through tables.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefScope.h"

namespace Engine
{
    // Pre-order indices of the copied tree's objects and written components.
    struct CloneIndex
    {
        std::unordered_map<const Object*, std::size_t> Nodes;
        std::unordered_map<const Object*, std::pair<std::size_t, std::size_t>> Components;
    };

    class JsonWriter final : public FieldVisitor
    {
    public:
        JsonWriter(nlohmann::json& out, const CloneIndex& index, CloneTables& tables);

        [[nodiscard]] bool Reading() const override { return false; }

    protected:
        bool EnterField(const char* name) override;
        void EnterElement(std::size_t index) override;
        void Leave() override;
        bool BeginArray(std::size_t& count) override;
        bool BeginObject() override;
        void EndObject() override {}
        void OutOfBounds(double, double, double, double) override {}

        void Primitive(bool& value) override;
        void Primitive(int& value) override;
        void Primitive(float& value) override;
        void Primitive(std::string& value) override;
        void Primitive(glm::vec2& value) override;
        void Primitive(glm::vec3& value) override;
        void Primitive(glm::vec4& value) override;
        void Primitive(glm::quat& value) override;
        void ObjectRef(Ptr<GameObject>& ref) override;
        bool ComponentRef(Ptr<Component>& ref, const ComponentFieldType& type) override;
        bool AssetRef(std::shared_ptr<Asset>& ref, const AssetFieldType& type) override;

    private:
        [[nodiscard]] nlohmann::json& Top() { return *_stack.back(); }
        void WriteExternal(const Ptr<Object>& target);

        std::vector<nlohmann::json*> _stack;
        const CloneIndex& _index;
        CloneTables& _tables;
    };
}
