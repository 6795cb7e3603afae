// The reading half of FieldVisitor: fields from JSON, with errors naming file and JSON path.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/FieldVisitor.h"

namespace Engine
{
    class AssetDatabase;
    class LoadReport;
    struct RefScope;

    class JsonReader final : public FieldVisitor
    {
    public:
        // `scope` is null where object references cannot resolve (config assets).
        JsonReader(AssetDatabase& assets, const LoadReport& report, const RefScope* scope);

        [[nodiscard]] bool Reading() const override { return true; }

        // Visits the fields of one JSON object. Keys neither visited nor `reserved` are
        // warned about as unknown fields of `owner`.
        void ReadObject(const nlohmann::json& object, const std::string& pointer, const std::function<void(FieldVisitor&)>& visit,
                        std::initializer_list<std::string_view> reserved, const std::string& owner);

    protected:
        bool EnterField(const char* name) override;
        void EnterElement(std::size_t index) override;
        void Leave() override;
        bool BeginArray(std::size_t& count) override;
        bool BeginObject() override;
        void EndObject() override;
        void OutOfBounds(double got, double min, double max, double to) override;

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
        struct Frame
        {
            const nlohmann::json* Value;
            std::string Pointer;
            std::vector<std::string_view> Seen;
            std::vector<std::string_view> Reserved;
            std::string Owner;
        };

        [[nodiscard]] const nlohmann::json& Top() const { return *_stack.back().Value; }
        void Expected(const std::string& what) const;
        void Error(const std::string& message) const;
        void ReportUnknownKeys(const Frame& frame) const;
        // False when the value is not `count` numbers that floats hold.
        [[nodiscard]] bool ReadFloats(float* out, std::size_t count) const;
        // The target of an object reference value, or null after logging why.
        [[nodiscard]] GameObject* ResolveObject(const nlohmann::json& value, const char* expected) const;

        AssetDatabase& _assets;
        const LoadReport& _report;
        const RefScope* _scope;
        std::vector<Frame> _stack;
    };
}
