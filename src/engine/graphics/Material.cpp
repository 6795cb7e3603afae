// Material properties and instancing.
#include "engine/graphics/Material.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"

namespace Engine
{
    namespace
    {
        // Stores material properties as small name/value lists searched linearly, and moves them
        // to and from assets. The tint lives in its own member: SetColor, GetColor and HasColor
        // redirect its property name there, so it never appears in the colour list. Fields runs
        // for both reading and writing, and loaded list entries go through the same setters as
        // runtime changes.
        template <typename T>
        auto Find(std::vector<std::pair<std::string, T>>& list, std::string_view key)
        {
            return std::find_if(list.begin(), list.end(), [key](const auto& e) { return e.first == key; });
        }
        template <typename T>
        auto Find(const std::vector<std::pair<std::string, T>>& list, std::string_view key)
        {
            return std::find_if(list.begin(), list.end(), [key](const auto& e) { return e.first == key; });
        }

        // A named property as authored: {"name": ..., "value": ...}.
        template <typename T>
        struct NamedValue
        {
            std::string Name;
            T Value{};

            void Fields(FieldVisitor& v)
            {
                v.Field("name", Name);
                v.Field("value", Value);
            }
        };

        // Copies the list into visitable entries, lets the visitor process them, and when reading
        // passes each entry to `set`. Going through the setter means a repeated name overwrites
        // the earlier value instead of adding a second entry, and properties already held but not
        // named in the asset stay.
        template <typename T>
        void VisitNamed(FieldVisitor& v, const char* field, std::vector<std::pair<std::string, T>>& list,
                        const std::function<void(const std::string&, const T&)>& set)
        {
            std::vector<NamedValue<T>> named;
            for (const auto& [name, value] : list)
                named.push_back({name, value});
            v.Field(field, named);
            if (v.Reading())
                for (const NamedValue<T>& e : named)
                    set(e.Name, e.Value);
        }

        // Both conversions search this table, so a new shader kind needs a row here to be written
        // and read back by name.
        constexpr std::pair<MaterialShader, std::string_view> ShaderNames[] = {
            {MaterialShader::Lit, "lit"}, {MaterialShader::Unlit, "unlit"}, {MaterialShader::Zone, "zone"}};
    }

    std::string_view ShaderName(MaterialShader shader)
    {
        for (const auto& [value, name] : ShaderNames)
            if (value == shader)
                return name;
        return "lit";
    }

    // On an unknown name `out` is left untouched, so the caller's previous value survives.
    bool ParseShaderName(std::string_view name, MaterialShader& out)
    {
        for (const auto& [value, text] : ShaderNames)
            if (text == name)
            {
                out = value;
                return true;
            }
        return false;
    }

    Material::Material(std::string name, Color mainColor, MaterialShader shader)
        : _name(std::move(name)), _shader(shader), _mainColor(mainColor)
    {
    }

    void Material::SetShader(MaterialShader shader)
    {
        _shader = shader;
    }

    void Material::SetColor(std::string_view property, const Color& color)
    {
        // The tint must be caught before the list is searched; otherwise a second copy would be
        // stored that MainColor() never sees.
        if (property == MainColorProperty)
            _mainColor = color;
        else if (auto it = Find(_colors, property); it != _colors.end())
            it->second = color;
        else
            _colors.emplace_back(std::string(property), color);
    }

    Color Material::GetColor(std::string_view property) const
    {
        if (property == MainColorProperty)
            return _mainColor;
        const auto it = Find(_colors, property);
        // Absent and stored transparent black read the same; HasColor tells them apart.
        return it != _colors.end() ? it->second : Colors::Clear;
    }

    bool Material::HasColor(std::string_view property) const
    {
        return property == MainColorProperty || Find(_colors, property) != _colors.end();
    }

    void Material::SetMainColor(const Color& color)
    {
        SetColor(MainColorProperty, color);
    }

    void Material::SetFloat(std::string_view property, float value)
    {
        if (auto it = Find(_floats, property); it != _floats.end())
            it->second = value;
        else
            _floats.emplace_back(std::string(property), value);
    }

    float Material::GetFloat(std::string_view property) const
    {
        const auto it = Find(_floats, property);
        return it != _floats.end() ? it->second : 0.0f;
    }

    bool Material::HasFloat(std::string_view property) const
    {
        return Find(_floats, property) != _floats.end();
    }

    // The copy has its own property lists, so changes on either side don't reach the other.
    // Instancing an instance appends the suffix again: "Wood (Instance) (Instance)".
    std::shared_ptr<Material> Material::CreateInstance() const
    {
        auto copy = std::make_shared<Material>(*this);
        copy->_name = _name + " (Instance)";
        return copy;
    }

    void Material::Fields(FieldVisitor& v)
    {
        // The file stem is set before "name" is visited, so that an authored name can replace it:
        // "materials/wood.json" starts out as "wood".
        if (v.Reading() && !Path().empty())
            _name = std::filesystem::path(Path()).stem().string();
        v.Field("name", _name);
        std::string shader(ShaderName(_shader));
        v.Field("shader", shader);
        if (v.Reading() && !ParseShaderName(shader, _shader))
            Log::Error(Path() + ": /shader: unknown shader '" + shader + "' (lit, unlit, zone); lit is used");
        v.Field("mainColor", _mainColor);
        // The template argument is spelled out because it cannot be deduced from a lambda passed
        // as std::function. A "_MainColor" entry in this list lands in the tint, and overrides
        // "mainColor" because it is applied later.
        VisitNamed<Color>(v, "colors", _colors, [this](const std::string& n, const Color& c) { SetColor(n, c); });
        VisitNamed<float>(v, "floats", _floats, [this](const std::string& n, float f) { SetFloat(n, f); });
    }
}
