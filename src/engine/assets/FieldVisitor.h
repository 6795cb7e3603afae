// One visitor for both directions of a registered type's fields: `v.Field("speed", _speed)`
// reads the field from JSON when an asset is loaded and writes it out when a live object
// is cloned. Write `void Fields(FieldVisitor& v)` once per registered type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class FieldVisitor;

    template <typename T>
    concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

    // What a component reference field accepts.
    struct ComponentFieldType
    {
        std::type_index Type;
        bool (*Fits)(const Component&);

        template <typename T>
        static ComponentFieldType Of()
        {
            if constexpr (std::is_same_v<T, Component>)
                return {typeid(T), [](const Component&) { return true; }};
            else
                return {typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
        }
    };

    // What an asset reference field accepts.
    struct AssetFieldType
    {
        bool IsTemplate;
        std::type_index Type;
        bool (*Fits)(const Asset&);

        template <typename T>
        static AssetFieldType Of()
        {
            static_assert(std::is_same_v<T, ObjectTemplate> || std::is_base_of_v<ConfigAsset, T>,
                          "asset fields hold an ObjectTemplate or a ConfigAsset class");
            return {std::is_same_v<T, ObjectTemplate>, typeid(T), [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }};
        }
    };

    // Supported field types: bool, int, float, std::string, glm::vec2/3/4 (vec4 also takes
    // colours), glm::quat, enums (as int), std::vector of any of these, structs with a
    // Fields method (JSON objects), Ptr<GameObject> and Ptr<SomeComponent> (paths inside the
    // same template or scene), std::shared_ptr<ObjectTemplate or ConfigAsset class> (asset
    // paths). Reading: a field absent from the JSON keeps its value; a field of the wrong
    // kind is logged (file and JSON path) and keeps its value.
    class FieldVisitor
    {
    public:
        virtual ~FieldVisitor() = default;

        [[nodiscard]] virtual bool Reading() const = 0;

        template <typename T>
        void Field(const char* name, T& value)
        {
            if (!EnterField(name))
                return;
            Value(value);
            Leave();
        }

        // A number (int, float, or every component of a vec2/vec3) that must lie in
        // [min, max], such as a count that sizes an allocation or a size that bounds a
        // search. Reading: a value outside is logged (file and JSON path) and clamped into it.
        template <typename T>
        void BoundedField(const char* name, T& value, double min, double max)
        {
            if (!EnterField(name))
                return;
            Value(value);
            if (Reading())
                Clamp(value, min, max);
            Leave();
        }

    protected:
        // Reading: logs that the value just read (`got`) was outside [min, max] and was clamped to `to`.
        virtual void OutOfBounds(double got, double min, double max, double to) = 0;

        // Reading: false when the key is absent. Writing: opens the slot.
        virtual bool EnterField(const char* name) = 0;
        virtual void EnterElement(std::size_t index) = 0;
        virtual void Leave() = 0;
        // Reading: the element count, or false (logged) when the value is not an array.
        virtual bool BeginArray(std::size_t& count) = 0;
        // Reading: false (logged) when the value is not an object; EndObject then warns of unread keys.
        virtual bool BeginObject() = 0;
        virtual void EndObject() = 0;

        virtual void Primitive(bool& value) = 0;
        virtual void Primitive(int& value) = 0;
        virtual void Primitive(float& value) = 0;
        virtual void Primitive(std::string& value) = 0;
        virtual void Primitive(glm::vec2& value) = 0;
        virtual void Primitive(glm::vec3& value) = 0;
        virtual void Primitive(glm::vec4& value) = 0;
        virtual void Primitive(glm::quat& value) = 0;
        virtual void ObjectRef(Ptr<GameObject>& ref) = 0;
        // Reading: true when `ref` was set (to a target or to null); false keeps the field's value.
        virtual bool ComponentRef(Ptr<Component>& ref, const ComponentFieldType& type) = 0;
        virtual bool AssetRef(std::shared_ptr<Asset>& ref, const AssetFieldType& type) = 0;

    private:
        template <typename T>
        void Clamp(T& value, double min, double max)
        {
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
            {
                const double v = static_cast<double>(value);
                if (v < min || v > max)
                {
                    value = static_cast<T>(std::clamp(v, min, max));
                    OutOfBounds(v, min, max, static_cast<double>(value));
                }
            }
            else
            {
                static_assert(std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>, "bounded fields are numbers or vectors");
                for (int i = 0; i < T::length(); ++i)
                    Clamp(value[i], min, max);
            }
        }

        template <typename>
        struct IsVector : std::false_type
        {
        };
        template <typename U>
        struct IsVector<std::vector<U>> : std::true_type
        {
        };
        template <typename>
        struct IsComponentPtr : std::false_type
        {
        };
        template <typename U>
        struct IsComponentPtr<Ptr<U>> : std::is_base_of<Component, U>
        {
        };
        template <typename>
        struct IsAssetPtr : std::false_type
        {
        };
        template <typename U>
        struct IsAssetPtr<std::shared_ptr<U>> : std::is_base_of<Asset, U>
        {
        };
        template <typename T>
        static constexpr bool IsPrimitive =
            std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
            std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

        template <typename T>
        void Value(T& value)
        {
            if constexpr (IsPrimitive<T>)
                Primitive(value);
            else if constexpr (std::is_enum_v<T>)
            {
                int number = static_cast<int>(value);
                Primitive(number);
                value = static_cast<T>(number);
            }
            else if constexpr (IsVector<T>::value)
            {
                static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<int> for a list of flags");
                std::size_t count = value.size();
                if (!BeginArray(count))
                    return;
                if (Reading())
                    value.assign(count, typename T::value_type{});
                for (std::size_t i = 0; i < count; ++i)
                {
                    EnterElement(i);
                    Value(value[i]);
                    Leave();
                }
            }
            else if constexpr (std::is_same_v<T, Ptr<GameObject>>)
                ObjectRef(value);
            else if constexpr (IsComponentPtr<T>::value)
            {
                using C = std::remove_cvref_t<decltype(*value)>;
                Ptr<Component> base = Reading() ? Ptr<Component>() : Ptr<Component>(value.Get(), value.Life());
                if (ComponentRef(base, ComponentFieldType::Of<C>()) && Reading())
                    value = base ? Ptr<C>(dynamic_cast<C*>(base.Get()), base.Life()) : Ptr<C>();
            }
            else if constexpr (IsAssetPtr<T>::value)
            {
                using A = typename T::element_type;
                std::shared_ptr<Asset> base = value;
                if (AssetRef(base, AssetFieldType::Of<A>()) && Reading())
                    value = std::dynamic_pointer_cast<A>(base);
            }
            else if constexpr (HasFields<T>)
            {
                if (!BeginObject())
                    return;
                value.Fields(*this);
                EndObject();
            }
            else
                static_assert(IsPrimitive<T>, "unsupported field type");
        }
    };
}
