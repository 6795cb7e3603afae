// The level-clearing bar.
#include "gameplay/hud/bar/ProgressBarUI.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Tweens.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Drives a slider, a fill image and a count label from one cleared share. Init publishes the
    // view and resets it; SetValue then compares each new share with the stored _value and tweens
    // the slider toward it. Each widget is optional and checked before use.
    void ProgressBarUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<ProgressBarView>(screen).View = Engine::PtrOf(this);
        ResetValue();
    }

    void ProgressBarUI::ResetValue()
    {
        if (Engine::Slider* slider = _slider.Get())
        {
            // Killed first, or a running tween would write over the zero.
            Engine::Tweens::Current().Kill(*slider);
            slider->SetValue(0.0f);
        }
        _value = 0.0f;
        if (_numberOfEnemies)
            _numberOfEnemies->Value = "-1";
        if (_fill)
            _fill->Owner().SetActive(false);
    }

    void ProgressBarUI::SetValue(float value, int numberOfEnemies, bool isInit)
    {
        // A difference below the smallest denormal means exactly equal. After ResetValue a share
        // of 0 equals _value, so only isInit lets its count replace the "-1".
        if (!isInit && std::abs(value - _value) < std::numeric_limits<float>::denorm_min())
            return;
        _value = value;
        if (_numberOfEnemies)
            _numberOfEnemies->Value = std::to_string(numberOfEnemies);
        if (_fill)
            _fill->Owner().SetActive(value > 0.0f);
        Engine::Slider* slider = _slider.Get();
        if (!slider)
            return;
        // A newer value replaces a tween still running toward an older one.
        Engine::Tweens& tweens = Engine::Tweens::Current();
        tweens.Kill(*slider);
        tweens.To<float>(*slider, {[slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }}, value,
                         _animationTime);
    }
}
