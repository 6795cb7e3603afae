// Field writing to JSON for Clone.
#include "engine/assets/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace Engine
{
    using nlohmann::json;

    // Turns the fields a visitor walks over into JSON, through a stack of pointers whose top is
    // the value being written. EnterField and EnterElement push a slot, Primitive or a reference
    // method fills it, and Leave pops it. References become indices: targets found in the index
    // point into the copied tree, the others go to the shared tables.
    JsonWriter::JsonWriter(json& out, const CloneIndex& index, CloneTables& tables) : _stack{&out}, _index(index), _tables(tables)
    {
        if (!out.is_object())
            out = json::object();
    }

    bool JsonWriter::EnterField(const char* name)
    {
        json* slot = &Top()[name];
        _stack.push_back(slot);
        return true;
    }

    void JsonWriter::EnterElement(std::size_t index)
    {
        // Indexing an array one past its end appends a null and may move its elements, so the slot
        // of the previous element must be popped before the next is entered.
        json* slot = &Top()[index];
        _stack.push_back(slot);
    }

    void JsonWriter::Leave() { _stack.pop_back(); }

    bool JsonWriter::BeginArray(std::size_t&)
    {
        // Set even for an empty list, which is thus written as [] and not null.
        Top() = json::array();
        return true;
    }

    bool JsonWriter::BeginObject()
    {
        Top() = json::object();
        return true;
    }

    void JsonWriter::Primitive(bool& value) { Top() = value; }
    void JsonWriter::Primitive(int& value) { Top() = value; }
    void JsonWriter::Primitive(float& value) { Top() = value; }
    void JsonWriter::Primitive(std::string& value) { Top() = value; }
    void JsonWriter::Primitive(glm::vec2& value) { Top() = {value.x, value.y}; }
    void JsonWriter::Primitive(glm::vec3& value) { Top() = {value.x, value.y, value.z}; }
    void JsonWriter::Primitive(glm::vec4& value) { Top() = {value.x, value.y, value.z, value.w}; }
    void JsonWriter::Primitive(glm::quat& value) { Top() = {value.x, value.y, value.z, value.w}; }

    void JsonWriter::WriteExternal(const Ptr<Object>& target)
    {
        // The size before the push is the new entry's index: with two externals stored, this
        // writes 2.
        Top() = {{"$external", _tables.Externals.size()}};
        _tables.Externals.push_back(target);
    }

    void JsonWriter::ObjectRef(Ptr<GameObject>& ref)
    {
        if (!ref)
        {
            Top() = nullptr;
            return;
        }
        auto it = _index.Nodes.find(ref.Get());
        if (it != _index.Nodes.end())
            Top() = {{"$node", it->second}};
        else
            WriteExternal(Ptr<Object>(ref.Get(), ref.Life()));
    }

    bool JsonWriter::ComponentRef(Ptr<Component>& ref, const ComponentFieldType&)
    {
        if (!ref)
        {
            Top() = nullptr;
            return true;
        }
        auto it = _index.Components.find(ref.Get());
        // The pair is the object's index and the component's place among its written components.
        if (it != _index.Components.end())
            Top() = {{"$node", it->second.first}, {"$component", it->second.second}};
        else
            WriteExternal(Ptr<Object>(ref.Get(), ref.Life()));
        return true;
    }

    bool JsonWriter::AssetRef(std::shared_ptr<Asset>& ref, const AssetFieldType&)
    {
        if (!ref)
        {
            Top() = nullptr;
            return true;
        }
        Top() = {{"$asset", _tables.Assets.size()}};
        _tables.Assets.push_back(ref);
        return true;
    }
}
