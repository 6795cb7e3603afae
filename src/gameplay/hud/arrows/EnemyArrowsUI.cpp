// Placement of the enemy arrows.
#include "gameplay/hud/arrows/EnemyArrowsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Modules::Vardok::UI::SceneComponents
{
    namespace
    {
        constexpr float Epsilon = 1e-6f;

        void SetShown(EnemyArrow& arrow, bool shown)
        {
            if (arrow.Owner().ActiveSelf() != shown)
                arrow.Owner().SetActive(shown);
        }

        // A coordinate at or past an edge is pulled in to the border; one inside stays.
        float ClampToBorder(float coordinate, float border)
        {
            if (coordinate <= 0.0f)
                return border;
            if (coordinate >= 1.0f)
                return 1.0f - border;
            return coordinate;
        }

        // Roll, in degrees, of the rotation looking along `forward` with `upHint` as up.
        float RollAngle(const glm::vec3& forward, const glm::vec3& upHint)
        {
            const glm::vec3 side = glm::cross(upHint, forward);
            const float length = glm::length(side);
            if (length < Epsilon)
                return 0.0f;
            const glm::vec3 right = side / length;
            const glm::vec3 up = glm::cross(forward, right);
            return glm::degrees(std::atan2(right.y, up.y));
        }
    }

    glm::vec2 EnemyArrowsUI::LayoutSize() const
    {
        // The arrows' parent is authored to span the screen: its rectangle is the screen in
        // canvas units (1080 x 1920 on a portrait phone, wider on a landscape window).
        if (const auto* rect = Owner().GetComponent<Engine::RectTransform>())
        {
            const glm::vec2 size = rect->Size();
            if (size.x > 0.0f && size.y > 0.0f)
                return size;
        }
        return {LayoutWidth, LayoutHeight};
    }

    void EnemyArrowsUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<EnemyArrowView>(screen).View = Engine::PtrOf(this);
        // Settle the authored layout once so that later writes to the arrows' Transforms stand.
        for (const auto& arrow : _arrows)
            if (arrow)
                if (auto* rect = arrow->Owner().GetComponent<Engine::RectTransform>())
                    rect->UpdateLayout();
        Hide();
    }

    void EnemyArrowsUI::Hide()
    {
        for (const auto& arrow : _arrows)
            if (EnemyArrow* a = arrow.Get())
                SetShown(*a, false);
    }

    void EnemyArrowsUI::SetArrowOnPosition(std::span<const EnemyView> enemies, const Engine::GameObject& player, int numberOfEnemies)
    {
        if (numberOfEnemies < 1)
        {
            Hide();
            return;
        }
        const int count = std::min(numberOfEnemies, static_cast<int>(enemies.size()));
        const glm::vec3 playerPosition = player.GetTransform().Position();
        for (int i = 0; i < static_cast<int>(_arrows.size()); ++i)
        {
            EnemyArrow* arrow = _arrows[i].Get();
            if (!arrow)
                continue;
            const Engine::MeshRenderer* body = i < count ? enemies[i].Renderer.Get() : nullptr;
            if (i >= count || (body && body->IsVisible()))
                SetShown(*arrow, false);
            else
                Place(*arrow, enemies[i], playerPosition);
        }
    }

    void EnemyArrowsUI::Place(EnemyArrow& arrow, const EnemyView& enemy, const glm::vec3& playerPosition)
    {
        const Engine::GameObject* target = enemy.Enemy.Get();
        const Engine::Camera* camera = Engine::Camera::Main();
        if (target)
            _direction = target->GetTransform().Position() - playerPosition;
        const float distance = glm::length(_direction);
        // Nothing to point at: the enemy is gone, on the player, or nothing draws the scene.
        if (!target || !camera || distance < Epsilon)
        {
            SetShown(arrow, false);
            return;
        }
        _dirNormalized = _direction / distance;
        _targetViewportPos = glm::vec2(camera->WorldToViewportPoint(playerPosition + _dirNormalized * ProjectedDistance));
        _mappedPos = {ClampToBorder(_targetViewportPos.x, _borderSize), ClampToBorder(_targetViewportPos.y, _borderSize)};

        Engine::Transform& transform = arrow.GetTransform();
        const glm::vec2 layout = LayoutSize();
        transform.LocalPosition = {(_mappedPos.x - 0.5f) * layout.x, (_mappedPos.y - 0.5f) * layout.y, 0.0f};
        // The up hint leans with how far the projected point is above or below the centre.
        const glm::vec3 upHint(0.0f, std::clamp(0.5f - _targetViewportPos.y, -1.0f, 1.0f), 1.0f);
        _rotation = {0.0f, 0.0f, RollAngle(_dirNormalized, upHint)};
        transform.SetLocalEulerAngles(_rotation);
        _scale = std::clamp(FullSizeDistance / distance, MinScale, 1.0f);
        transform.LocalScale = glm::vec3(_scale);

        arrow.SetLevel(enemy.Level);
        SetShown(arrow, true);
        arrow.SetColor(enemy.Color);
    }
}
