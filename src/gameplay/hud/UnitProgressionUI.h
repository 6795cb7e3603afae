// The level label over a fighting unit: its level in text, a fill for the progress to the
// next level and a tint for the enemy's colour. It keeps a fixed tilt in the world.
// Authored fields: "_level" (Text list), "_fill" (Image), "_color" (Image).
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/unit/EnemyColor.h"
#include "view/hub/ViewComponent.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class UnitProgressionUI final : public ViewHub::ViewComponent
    {
    public:
        // The label's world tilt toward the camera, degrees about x.
        static constexpr float Tilt = 52.0f;

        std::vector<Engine::Ptr<Engine::Text>> _level;
        Engine::Ptr<Engine::Image> _fill;
        Engine::Ptr<Engine::Image> _color;

        // Puts UnitProgressionUIView on the unit's entity and shows "-1" with an empty fill.
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) override;

        void ResetUI();
        // Each does nothing when the value shown is already that one.
        void SetLevel(int level);
        void SetProgression(float progression);
        void SetColor(const Enemy::Data::EnemyColor& color);

        [[nodiscard]] int ShownLevel() const { return _lvl; }
        [[nodiscard]] float ShownProgression() const { return _progression; }

        void Update() override;
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_level", _level);
            v.Field("_fill", _fill);
            v.Field("_color", _color);
        }
        [[nodiscard]] const char* TypeName() const override { return "UnitProgressionUI"; }

    private:
        int _lvl = -1;
        float _progression = -1.0f;
        glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // On the unit's entity: its label.
    struct UnitProgressionUIView
    {
        Engine::Ptr<UnitProgressionUI> View;
    };
}
