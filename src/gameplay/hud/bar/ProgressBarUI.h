// The level-clearing bar of the gameplay screen: a slider that fills as enemies fall and a
// label with the number still alive. Authored fields: "_numberOfEnemies" (Text), "_slider"
// (Slider), "_fill" (Image, hidden while nothing is cleared), "_animationTime" (seconds).
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class ProgressBarUI final : public UICoreECS::AUIEntity
    {
    public:
        Engine::Ptr<Engine::Text> _numberOfEnemies;
        Engine::Ptr<Engine::Slider> _slider;
        Engine::Ptr<Engine::Image> _fill;
        float _animationTime = 0.3f;
        float _value = 0.0f;  // the last value shown

        // Puts ProgressBarView on the screen's entity and resets the bar.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Empty slider, hidden fill and "-1" enemies.
        void ResetValue();
        // Tweens the slider to `value` and shows the count; an unchanged value is skipped
        // unless `isInit`. A value at or below 0 hides the fill.
        void SetValue(float value, int numberOfEnemies, bool isInit);

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_numberOfEnemies", _numberOfEnemies);
            v.Field("_slider", _slider);
            v.Field("_fill", _fill);
            v.Field("_animationTime", _animationTime);
            v.Field("_value", _value);
        }
        [[nodiscard]] const char* TypeName() const override { return "ProgressBarUI"; }
    };

    // On the entity of the screen that carries the bar.
    struct ProgressBarView
    {
        Engine::Ptr<ProgressBarUI> View;
    };
}
