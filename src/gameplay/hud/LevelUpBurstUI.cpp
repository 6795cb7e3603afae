// Pop, hold, fade.
#include "gameplay/hud/LevelUpBurstUI.h"

#include "engine/tween/Tweens.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Plays a one-label burst as a tween sequence. Init publishes the object through
    // LevelUpBurstView, and Burst replaces any sequence running on the label. The label is also
    // the sequence's target, which is how Bursting detects it.
    void LevelUpBurstUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<LevelUpBurstView>(screen).View = Engine::PtrOf(this);
        if (_label)
            _label->SetAlpha(0.0f);
    }

    bool LevelUpBurstUI::Bursting() const { return _label && Engine::Tweens::Current().IsTweening(*_label); }

    void LevelUpBurstUI::Burst()
    {
        const Engine::Ptr<Engine::Text> label = _label;
        if (!label)
            return;
        Engine::Tweens& tweens = Engine::Tweens::Current();
        tweens.Kill(*label);
        Engine::Transform& transform = label->GetTransform();
        const Engine::FloatAccessor alpha{[label] { return label ? label->Alpha() : 0.0f; }, [label](float a) {
                                              if (label)
                                                  label->SetAlpha(a);
                                          }};
        // Both opening tweens set their own start values, so a burst cut short leaves nothing
        // behind. With the default times the label is opaque after 0.125 seconds and gone after
        // 1.05.
        tweens.NewSequence()
            .SetTarget(*label)
            .Append(tweens.Scale(transform, 1.0f, _popTime).From(glm::vec3(0.3f)).SetEase(Engine::Ease::OutBack))
            .Join(tweens.Fade(*label, alpha, 1.0f, _popTime * 0.5f).From(0.0f))
            .AppendInterval(_holdTime)
            .Append(tweens.Fade(*label, alpha, 0.0f, _fadeTime));
    }
}
