// The registry of authored types: type name -> factory and field visitor, for components
// (in templates and scenes) and config assets. Subsystems register their types at start-up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <map>
#include <unordered_map>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class TypeRegistry
    {
    public:
        struct Entry
        {
            std::string Name;
            std::type_index Type;
            bool IsComponent;
            std::unique_ptr<Component> (*MakeComponent)();
            std::shared_ptr<ConfigAsset> (*MakeConfig)();
            void (*VisitComponent)(Component&, FieldVisitor&);
            void (*VisitConfig)(ConfigAsset&, FieldVisitor&);
        };

        // T needs a default constructor; its `void Fields(FieldVisitor&)` is optional.
        // @warning Registering a second type under a taken name replaces it (logged).
        template <typename T>
        void RegisterComponent(std::string name)
        {
            static_assert(std::is_base_of_v<Component, T>);
            Add({std::move(name), typeid(T), true, [] {
                     auto component = std::make_unique<T>();
                     component->SetFrameStepped(Component::TakesFrameSteps<T>);
                     return std::unique_ptr<Component>(std::move(component));
                 }, nullptr,
                 [](Component& c, FieldVisitor& v) { VisitFields(static_cast<T&>(c), v); }, nullptr});
        }

        template <typename T>
        void RegisterConfig(std::string name)
        {
            static_assert(std::is_base_of_v<ConfigAsset, T>);
            Add({std::move(name), typeid(T), false, nullptr, [] { return std::shared_ptr<ConfigAsset>(std::make_shared<T>()); },
                 nullptr, [](ConfigAsset& c, FieldVisitor& v) { VisitFields(static_cast<T&>(c), v); }});
        }

        [[nodiscard]] const Entry* Find(std::string_view name) const;
        [[nodiscard]] const Entry* Find(std::type_index type) const;
        // The registered name of a type, or its C++ name when it is not registered.
        [[nodiscard]] std::string NameOf(std::type_index type) const;

    private:
        template <typename T>
        static void VisitFields(T& object, FieldVisitor& v)
        {
            if constexpr (HasFields<T>)
                object.Fields(v);
        }
        void Add(Entry entry);

        std::map<std::string, std::unique_ptr<Entry>, std::less<>> _byName;
        std::unordered_map<std::type_index, const Entry*> _byType;
    };
}
