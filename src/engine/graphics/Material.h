// A surface description: shader kind, named colour and float properties. "_MainColor" is
// the tint every shader multiplies by. Materials are shared through shared_ptr; a
// renderer hands out a private instance when one object needs its own (see MeshRenderer).
// As a config asset ("type": "Material"): "name" (default: the file name), "shader"
// ("lit", "unlit", "zone"), "mainColor", "colors": [{"name": "_RimColor", "value": "#rrggbb"}],
// "floats": [{"name": "_ConeLenght", "value": 2}].
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/graphics/Color.h"

namespace Engine
{
    class FieldVisitor;

    enum class MaterialShader
    {
        Lit,    // flat-shaded by the directional light plus ambient
        Unlit,  // the tint as is
        Zone    // unlit, fading out toward uv.y == "_ConeLenght" (attack-zone meshes)
    };

    // The shader's name in assets ("lit", "unlit", "zone"), and back (false when unknown).
    [[nodiscard]] std::string_view ShaderName(MaterialShader shader);
    [[nodiscard]] bool ParseShaderName(std::string_view name, MaterialShader& out);

    class Material : public ConfigAsset
    {
    public:
        static constexpr const char* MainColorProperty = "_MainColor";

        explicit Material(std::string name = "Default", Color mainColor = Colors::White,
                          MaterialShader shader = MaterialShader::Lit);

        [[nodiscard]] const std::string& Name() const { return _name; }
        void SetName(std::string name) { _name = std::move(name); }
        [[nodiscard]] MaterialShader Shader() const { return _shader; }
        void SetShader(MaterialShader shader);

        // Colours by property name; an unknown name reads as transparent black.
        void SetColor(std::string_view property, const Color& color);
        [[nodiscard]] Color GetColor(std::string_view property) const;
        [[nodiscard]] bool HasColor(std::string_view property) const;
        // The tint ("_MainColor"; always present).
        [[nodiscard]] const Color& MainColor() const { return _mainColor; }
        void SetMainColor(const Color& color);

        // Floats by property name; an unknown name reads as 0.
        void SetFloat(std::string_view property, float value);
        [[nodiscard]] float GetFloat(std::string_view property) const;
        [[nodiscard]] bool HasFloat(std::string_view property) const;

        // Every colour but the tint, and every float, in the order first set.
        [[nodiscard]] const std::vector<std::pair<std::string, Color>>& ColorProperties() const { return _colors; }
        [[nodiscard]] const std::vector<std::pair<std::string, float>>& FloatProperties() const { return _floats; }

        // A copy to own privately, named "<name> (Instance)".
        [[nodiscard]] std::shared_ptr<Material> CreateInstance() const;

        void Fields(FieldVisitor& v);

    private:
        std::string _name;
        MaterialShader _shader;
        Color _mainColor;
        std::vector<std::pair<std::string, Color>> _colors;  // other than the tint
        std::vector<std::pair<std::string, float>> _floats;
    };
}
