// The unit level label.
#include "gameplay/hud/UnitProgressionUI.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/Transform.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Drives a unit's label through setters that remember the last level and progress shown.
    // EntityInit publishes the label, computes its tilt and resets it.
    void UnitProgressionUI::EntityInit(Ecs::Entity entity, Ecs::World& world, bool)
    {
        world.Get<UnitProgressionUIView>(entity).View = Engine::PtrOf(this);
        _rotation = Engine::EulerToQuat(glm::vec3(Tilt, 0.0f, 0.0f));
        ResetUI();
    }

    void UnitProgressionUI::ResetUI()
    {
        for (const auto& text : _level)
            if (text)
                text->Value = "-1";
        if (_fill)
            _fill->FillAmount = 0.0f;
        // Resetting the remembered values with the display lets a following SetLevel(0) or
        // SetProgression(0) through.
        _lvl = -1;
        _progression = -1.0f;
    }

    void UnitProgressionUI::SetLevel(int level)
    {
        if (level == _lvl)
            return;
        _lvl = level;
        for (const auto& text : _level)
            if (text)
                text->Value = std::to_string(level);
    }

    void UnitProgressionUI::SetProgression(float progression)
    {
        // No nonzero float difference is below denorm_min, so only an equal value is skipped.
        if (std::abs(progression - _progression) < std::numeric_limits<float>::denorm_min())
            return;
        _progression = progression;
        if (_fill)
            _fill->FillAmount = progression;
    }

    void UnitProgressionUI::SetColor(const Enemy::Data::EnemyColor& color)
    {
        if (_color)
            _color->Tint = color.Color;
    }

    // Set again on every update, so that turns of the parent do not carry the label along.
    void UnitProgressionUI::Update() { GetTransform().SetRotation(_rotation); }
}
