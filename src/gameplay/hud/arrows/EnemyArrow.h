// One off-screen enemy marker: its level in text and its colour as a tint. The number
// stays upright whatever the arrow's angle. Authored fields: "_numberVisual" (object),
// "_numbers" (Text list), "_toColor" (Image list).
#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class EnemyArrow final : public Engine::Component
    {
    public:
        Engine::Ptr<Engine::GameObject> _numberVisual;
        std::vector<Engine::Ptr<Engine::Text>> _numbers;
        std::vector<Engine::Ptr<Engine::Image>> _toColor;
        int _level = -1;
        Engine::Color _color = Engine::Colors::White;

        // Each rewrites its labels or tints only when the value differs from the one shown.
        void SetLevel(int level);
        void SetColor(const Engine::Color& color);

        void Update() override;
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_numberVisual", _numberVisual);
            v.Field("_numbers", _numbers);
            v.Field("_toColor", _toColor);
            v.Field("_level", _level);
            v.Field("_color", _color);
        }
        [[nodiscard]] const char* TypeName() const override { return "EnemyArrow"; }
    };
}
