// The off-screen enemy marker.
#include "gameplay/hud/arrows/EnemyArrow.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Shows an enemy's level and colour on its marker. The setters remember the last value and
    // skip equal ones, while Update handles only the number's rotation.
    void EnemyArrow::SetLevel(int level)
    {
        if (level == _level)
            return;
        _level = level;
        const std::string text = std::to_string(level);
        for (const auto& label : _numbers)
            if (label)
                label->Value = text;
    }

    void EnemyArrow::SetColor(const Engine::Color& color)
    {
        if (color == _color)
            return;
        _color = color;
        for (const auto& image : _toColor)
            if (image)
                image->Tint = color;
    }

    void EnemyArrow::Update()
    {
        // The identity rotation is reapplied each update, cancelling any turn inherited from the
        // arrow.
        if (Engine::GameObject* number = _numberVisual.Get())
            number->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
