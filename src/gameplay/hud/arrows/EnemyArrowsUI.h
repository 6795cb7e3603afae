// Arrows on the gameplay screen toward off-screen enemies: each sits where the line from
// the player toward its enemy leaves the screen, turns toward it, shrinks with distance and
// shows the enemy's level and colour. The arrows' parent (this component's object) must span
// the screen with its origin at the centre: 1080 x 1920 units on a portrait phone, the
// screen's own shape elsewhere (without a rectangle 1080 x 1920 is taken). Authored fields:
// "_arrows" (EnemyArrow list, the most shown at once), "_borderSize" (viewport fraction kept
// between an edge arrow and the edge).
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/FieldVisitor.h"
#include "gameplay/hud/arrows/EnemyArrow.h"
#include "gameplay/hud/arrows/EnemyView.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class EnemyArrowsUI final : public UICoreECS::AUIEntity
    {
    public:
        // Distance from the player, along the enemy's direction, of the point projected.
        static constexpr float ProjectedDistance = 12.0f;
        // Enemies closer than this get full-size arrows; scale falls as its ratio to the distance.
        static constexpr float FullSizeDistance = 10.0f;
        static constexpr float MinScale = 0.5f;
        static constexpr float LayoutWidth = 1080.0f;
        static constexpr float LayoutHeight = 1920.0f;

        std::vector<Engine::Ptr<EnemyArrow>> _arrows;
        float _borderSize = 0.05f;
        // Working values of the last arrow placed.
        glm::vec2 _targetViewportPos{0.0f};
        glm::vec2 _mappedPos{0.0f};
        glm::vec3 _direction{0.0f};
        glm::vec3 _dirNormalized{0.0f};
        float _scale = 1.0f;
        glm::vec3 _rotation{0.0f};

        // Puts EnemyArrowView on the screen's entity and hides every arrow.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        void Hide();
        // Arrow i marks enemies[i] while that enemy's body is not drawn; slots past
        // `numberOfEnemies` are hidden. @warning `numberOfEnemies` <= enemies.size().
        void SetArrowOnPosition(std::span<const EnemyView> enemies, const Engine::GameObject& player, int numberOfEnemies);

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_arrows", _arrows);
            v.Field("_borderSize", _borderSize);
        }
        [[nodiscard]] const char* TypeName() const override { return "EnemyArrowsUI"; }

    private:
        void Place(EnemyArrow& arrow, const EnemyView& enemy, const glm::vec3& playerPosition);
        // The size of the arrows' parent in its own units, which viewport fractions scale.
        [[nodiscard]] glm::vec2 LayoutSize() const;
    };

    // On the entity of the screen that carries the arrows.
    struct EnemyArrowView
    {
        Engine::Ptr<EnemyArrowsUI> View;
    };
}
