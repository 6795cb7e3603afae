// Field reading from JSON: type checks, references resolved in their scope, messages
// naming the file and JSON path; a field that cannot be read keeps its value.
#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/RefScope.h"

namespace Engine
{
    namespace
    {
        using nlohmann::json;

        // Converts "#rrggbb" or "#rrggbbaa" to channels from 0 to 1. The length is checked first,
        // so text[0] and each later digit pair exist. "#ff8000" gives (1, 128/255, 0, 1). A wrong
        // length, a missing '#' or a character that is no hex digit gives nullopt, and the vec4
        // reader then reports the value.
        std::optional<glm::vec4> ParseHexColour(const std::string& text)
        {
            if (text.size() != 7 && text.size() != 9)
                return std::nullopt;
            if (text[0] != '#')
                return std::nullopt;
            // Starting at 1 leaves alpha opaque when the text has only six digits.
            glm::vec4 colour(1.0f);
            // Seven characters give channels 0 to 2, nine give 0 to 3; channel i takes the
            // characters at 1 + 2i and 2 + 2i.
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
            {
                unsigned value = 0;
                for (std::size_t k = 1 + i * 2; k < 3 + i * 2; ++k)
                {
                    const char ch = text[k];
                    const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                               : -1;
                    if (digit < 0)
                        return std::nullopt;
                    value = value * 16 + static_cast<unsigned>(digit);
                }
                colour[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
            }
            return colour;
        }

        std::string Quoted(const std::string& text) { return DescribeJson(text, 80); }

        // A JSON number that a float holds (a larger one would become infinite).
        bool FitsFloat(const json& j)
        {
            // The is_number() test has to come first, because get<double>() throws on other kinds
            // of value.
            return j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
        }

        // Formats a number for messages: whole values print without a decimal part (64.0 becomes
        // "64"), the rest as JSON would write them (0.5). The 1e15 limit keeps the cast to long
        // long in range.
        std::string Number(double value)
        {
            if (std::trunc(value) == value && std::abs(value) < 1e15)
                return std::to_string(static_cast<long long>(value));
            return json(value).dump();
        }
    }

    // `scope` may be null: object paths are then reported as errors, and the "$external",
    // "$component" and "$asset" forms are not recognised.
    JsonReader::JsonReader(AssetDatabase& assets, const LoadReport& report, const RefScope* scope)
        : _assets(assets), _report(report), _scope(scope)
    {
    }

    // Runs one whole read: the frame pushed here is the one the visitor's first EnterField calls
    // look in, and every nested field stacks its own frame above it. `reserved` lists keys that no
    // field asks for but that must not be reported as unknown; `owner` names the type in those
    // warnings.
    void JsonReader::ReadObject(const json& object, const std::string& pointer, const std::function<void(FieldVisitor&)>& visit,
                                std::initializer_list<std::string_view> reserved, const std::string& owner)
    {
        if (!object.is_object())
        {
            _report.Error(pointer, "expected an object, got " + DescribeJson(object));
            return;
        }
        _stack.push_back({&object, pointer, {}, reserved, owner});
        visit(*this);
        // Must happen before the pop, since the list of keys seen lives in the frame.
        ReportUnknownKeys(_stack.back());
        _stack.pop_back();
    }

    // When the key is absent nothing is pushed, and Field() returns without calling Leave(), so
    // the stack stays balanced. Otherwise the value gets its own frame, and a field "speed" below
    // "/a/0" reports as "/a/0/speed".
    bool JsonReader::EnterField(const char* name)
    {
        Frame& top = _stack.back();
        auto it = top.Value->find(name);
        if (it == top.Value->end())
            return false;
        // Marked as seen before the value is read, so a field of the wrong kind gives one error
        // and not an unknown-field warning as well.
        top.Seen.push_back(it.key());
        std::string pointer = top.Pointer + "/" + name;
        _stack.push_back({&*it, std::move(pointer), {}, {}, {}});
        return true;
    }

    // `index` must be below the count BeginArray returned, because the const operator[] on a JSON
    // array does no range check.
    void JsonReader::EnterElement(std::size_t index)
    {
        const Frame& top = _stack.back();
        std::string pointer = top.Pointer + "/" + std::to_string(index);
        const json* element = &(*top.Value)[index];
        _stack.push_back({element, std::move(pointer), {}, {}, {}});
    }

    // Pairs with each EnterField that returned true and with each EnterElement.
    void JsonReader::Leave() { _stack.pop_back(); }

    // On success the caller rebuilds its vector with `count` default elements, so an element that
    // cannot be read ends up at its default, not at an earlier value. On failure `count` and the
    // vector stay untouched.
    bool JsonReader::BeginArray(std::size_t& count)
    {
        if (!Top().is_array())
        {
            Expected("an array");
            return false;
        }
        count = Top().size();
        return true;
    }

    // Pushes nothing: the frame opened by EnterField or EnterElement also serves as the object's
    // frame and collects the keys its fields ask for.
    bool JsonReader::BeginObject()
    {
        if (!Top().is_object())
        {
            Expected("an object");
            return false;
        }
        return true;
    }

    // Leaves the frame in place; the Leave() that follows removes it.
    void JsonReader::EndObject() { ReportUnknownKeys(_stack.back()); }

    // Warns about each key that was neither asked for nor reserved, which catches misspellings:
    // with a single field "speed", the object {"speed": 3, "sped": 4} warns at "/sped". The frame
    // must hold an object, as key() throws for array elements.
    void JsonReader::ReportUnknownKeys(const Frame& frame) const
    {
        for (auto it = frame.Value->begin(); it != frame.Value->end(); ++it)
        {
            const std::string& key = it.key();
            const auto known = [&](std::string_view k) { return k == key; };
            if (std::none_of(frame.Seen.begin(), frame.Seen.end(), known) &&
                std::none_of(frame.Reserved.begin(), frame.Reserved.end(), known))
                _report.Warning(frame.Pointer + "/" + ShortText(key), frame.Owner.empty() ? "unknown field" : "unknown field of " + frame.Owner);
        }
    }

    // Takes the path from the top frame, so it must be called while the field concerned is still
    // entered.
    void JsonReader::Error(const std::string& message) const { _report.Error(_stack.back().Pointer, message); }

    void JsonReader::Expected(const std::string& what) const { Error("expected " + what + ", got " + DescribeJson(Top())); }

    void JsonReader::Primitive(bool& value)
    {
        if (Top().is_boolean())
            value = Top().get<bool>();
        else
            Expected("true or false");
    }

    // Also takes floats with a whole value: 3.0 reads as 3, while 3.5 is an error. The 2e9 limit
    // lies below the largest int (2147483647), so the cast from double cannot overflow.
    void JsonReader::Primitive(int& value)
    {
        const json& j = Top();
        if (j.is_number_integer() && j.get<long long>() >= std::numeric_limits<int>::min() &&
            j.get<long long>() <= std::numeric_limits<int>::max())
            value = static_cast<int>(j.get<long long>());
        else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>() && std::abs(j.get<double>()) < 2e9)
            value = static_cast<int>(j.get<double>());
        else
            Expected("an integer");
    }

    // Integers are accepted too. A number too large for a float gets its own message, since
    // "expected a number" would puzzle someone who wrote 1e40.
    void JsonReader::Primitive(float& value)
    {
        if (FitsFloat(Top()))
            value = Top().get<float>();
        else
            Expected(Top().is_number() ? "a number within the range of a float" : "a number");
    }

    // Called from Clamp() after the value was changed but before Leave(), so the path is still the
    // field's. For a vector it names the whole field, once per component outside the range. With
    // bounds 1 to 64, a 500 reports "got 500; clamped to 64".
    void JsonReader::OutOfBounds(double got, double min, double max, double to)
    {
        Error("expected a value from " + Number(min) + " to " + Number(max) + ", got " + Number(got) + "; clamped to " + Number(to));
    }

    void JsonReader::Primitive(std::string& value)
    {
        if (Top().is_string())
            value = Top().get<std::string>();
        else
            Expected("a string");
    }

    // All or nothing: kind, exact length and every element are checked before the first write, so
    // a failed call leaves `out` as it was and the caller can try another length. `out` needs room
    // for `count` floats.
    bool JsonReader::ReadFloats(float* out, std::size_t count) const
    {
        const json& j = Top();
        if (!j.is_array() || j.size() != count || !std::all_of(j.begin(), j.end(), FitsFloat))
            return false;
        for (std::size_t i = 0; i < count; ++i)
            out[i] = j[i].get<float>();
        return true;
    }

    void JsonReader::Primitive(glm::vec2& value)
    {
        glm::vec2 read;
        if (ReadFloats(&read.x, 2))
            value = read;
        else
            Expected("an array of 2 numbers");
    }

    void JsonReader::Primitive(glm::vec3& value)
    {
        glm::vec3 read;
        if (ReadFloats(&read.x, 3))
            value = read;
        else
            Expected("an array of 3 numbers");
    }

    void JsonReader::Primitive(glm::vec4& value)
    {
        // The 1 stays in w when only three numbers are given: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
        // 0.6, 1).
        glm::vec4 read(1.0f);
        if (ReadFloats(&read.x, 4) || ReadFloats(&read.x, 3))
            value = read;
        else if (auto colour = Top().is_string() ? ParseHexColour(Top().get<std::string>()) : std::nullopt)
            value = *colour;
        else
            Expected("an array of 3 or 4 numbers or a colour \"#rrggbb\" / \"#rrggbbaa\"");
    }

    // The array length picks the meaning: three numbers are angles, four a quaternion. JSON puts w
    // last while the glm constructor takes it first. The result is normalised, so [0, 0, 0, 2]
    // becomes the identity; a length near zero has no direction to normalise and is reported
    // instead.
    void JsonReader::Primitive(glm::quat& value)
    {
        glm::vec3 euler;
        glm::vec4 xyzw;
        if (ReadFloats(&euler.x, 3))
            value = EulerToQuat(euler);
        else if (ReadFloats(&xyzw.x, 4) && glm::length(xyzw) > 1e-6f)
            value = glm::normalize(glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
        else
            Expected("Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    }

    // Every path that returns nullptr has already logged the reason, so callers just keep their
    // field and add no message. `expected` is the caller's wording for a value of the wrong kind.
    GameObject* JsonReader::ResolveObject(const json& value, const char* expected) const
    {
        if (!_scope)
        {
            Error("object references are only valid inside templates and scenes");
            return nullptr;
        }
        if (value.is_string())
        {
            const std::string path = value.get<std::string>();
            GameObject* target = _scope->Resolve(path);
            if (!target)
                Error("no object at path " + Quoted(path));
            return target;
        }
        // Only while cloning does {"$node": 2} mean entry 2 of the scope's node list; elsewhere
        // such an object is reported as the wrong kind.
        if (_scope->ScopeKind == RefScope::Kind::Clone && value.is_object() && value.contains("$node"))
            return _scope->Nodes->at(value["$node"].get<std::size_t>());
        Expected(expected);
        return nullptr;
    }

    void JsonReader::ObjectRef(Ptr<GameObject>& ref)
    {
        const json& j = Top();
        if (j.is_null())
        {
            ref = {};
            return;
        }
        // Has to be tested before ResolveObject, which would report this form as an error. The new
        // Ptr takes over the target's Life(), so it follows the same object's lifetime.
        if (_scope && _scope->Tables && j.is_object() && j.contains("$external"))
        {
            const Ptr<Object>& target = _scope->Tables->Externals.at(j["$external"].get<std::size_t>());
            ref = Ptr<GameObject>(dynamic_cast<GameObject*>(target.Get()), target.Life());
            return;
        }
        if (GameObject* target = ResolveObject(j, "an object path"))
            ref = target->Self();
    }

    // Tries null, then the two index forms, then an authored path with an optional type. Returning
    // false tells FieldVisitor::Value to leave the field alone; true makes it cast `ref` to the
    // field's own class.
    bool JsonReader::ComponentRef(Ptr<Component>& ref, const ComponentFieldType& type)
    {
        const json& j = Top();
        const TypeRegistry& types = _assets.Types();
        if (j.is_null())
        {
            ref = {};
            return true;
        }
        if (_scope && _scope->Tables && j.is_object() && j.contains("$external"))
        {
            const Ptr<Object>& target = _scope->Tables->Externals.at(j["$external"].get<std::size_t>());
            ref = Ptr<Component>(dynamic_cast<Component*>(target.Get()), target.Life());
            return true;
        }
        // Picks the component by its position on the node, so two components of the same type are
        // not confused.
        if (_scope && _scope->ScopeKind == RefScope::Kind::Clone && j.is_object() && j.contains("$component"))
        {
            GameObject* owner = _scope->Nodes->at(j["$node"].get<std::size_t>());
            ref = PtrOf(owner->Components().at(j["$component"].get<std::size_t>()).get());
            return true;
        }

        const char* expected = "an object path or {\"path\": ..., \"type\": ...}";
        // A plain string is the path itself; for an object it is replaced by the "path" member.
        json path = j;
        const TypeRegistry::Entry* named = nullptr;
        if (j.is_object())
        {
            path = j.value("path", json(""));
            if (j.contains("type"))
            {
                const json& typeName = j["type"];
                // A registered name is not enough: config types share the registry, so IsComponent
                // is checked as well.
                named = typeName.is_string() ? types.Find(typeName.get<std::string>()) : nullptr;
                if (!named || !named->IsComponent)
                {
                    Error("unknown component type " + DescribeJson(typeName));
                    return false;
                }
            }
        }
        GameObject* owner = ResolveObject(path, expected);
        if (!owner)
            return false;
        // The first live match in component order wins. The field's type also accepts derived
        // classes, but a "type" in the JSON must match exactly. On an object holding two different
        // subclasses of the field's class, "type" is therefore the way to reach the second one.
        for (const auto& c : owner->Components())
            if (const Component& component = *c; c->IsAlive() && type.Fits(component) &&
                                                  (!named || std::type_index(typeid(component)) == named->Type))
            {
                ref = PtrOf(c.get());
                return true;
            }
        const std::string wanted = named ? named->Name + " (as " + types.NameOf(type.Type) + ")" : types.NameOf(type.Type);
        Error("no " + wanted + " component on object " + DescribeJson(path));
        return false;
    }

    bool JsonReader::AssetRef(std::shared_ptr<Asset>& ref, const AssetFieldType& type)
    {
        const json& j = Top();
        if (j.is_null())
        {
            ref = nullptr;
            return true;
        }
        // Hands out the table's own shared asset, with no path lookup.
        if (_scope && _scope->Tables && j.is_object() && j.contains("$asset"))
        {
            ref = _scope->Tables->Assets.at(j["$asset"].get<std::size_t>());
            return true;
        }
        if (!j.is_string())
        {
            Expected("an asset path");
            return false;
        }
        const std::string path = j.get<std::string>();
        const std::string from = _report.Where(_stack.back().Pointer);
        std::shared_ptr<Asset> asset;
        if (type.IsTemplate)
            asset = _assets.LoadTemplate(path, from);
        else
            asset = _assets.LoadConfig(path, from);
        if (!asset)
            return false;  // the loader named the file and this reference
        // LoadConfig returns a config of whatever class the file names, so the class is checked
        // here. Without this, the cast in FieldVisitor::Value would yield null and wipe the field
        // instead of keeping its value.
        if (!type.Fits(*asset))
        {
            const Asset& held = *asset;
            Error(Quoted(path) + " is a config of type " + _assets.Types().NameOf(typeid(held)) + ", expected " +
                  _assets.Types().NameOf(type.Type));
            return false;
        }
        ref = std::move(asset);
        return true;
    }
}
