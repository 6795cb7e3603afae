// The hit phrase pop-up.
#include "gameplay/hud/HitPhraseUI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/tween/Tweens.h"

namespace Modules::Vardok::UI::SceneComponents
{
    void HitPhraseUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<HitPhraseView>(screen).View = Engine::PtrOf(this);
    }

    Engine::Ptr<Engine::Text> HitPhraseUI::GetPhrase(int streak) const
    {
        if (streak < 1)
            return _getBigger;
        if (_phraseForEachStreak.empty())
            return nullptr;
        const std::size_t last = _phraseForEachStreak.size() - 1;
        return _phraseForEachStreak[std::min(static_cast<std::size_t>(streak - 1), last)];
    }

    void HitPhraseUI::Hitted(const glm::vec3& position, int streak)
    {
        const Engine::Camera* camera = Engine::Camera::Main();
        const Engine::Ptr<Engine::Text> label = GetPhrase(streak);
        if (!camera || !label)
            return;
        const glm::vec3 viewport = camera->WorldToViewportPoint(position);
        const float tilt = Engine::Random::Range(-MaxTilt, MaxTilt);
        const Engine::Screen& screen = Engine::Screen::Current();
        Engine::Transform& transform = label->GetTransform();
        transform.LocalPosition = glm::vec3((viewport.x - 0.5f) * static_cast<float>(screen.Width),
                                            (viewport.y - 0.5f) * static_cast<float>(screen.Height), 0.0f);
        transform.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, tilt));

        Engine::Tweens& tweens = Engine::Tweens::Current();
        tweens.Kill(*label, true);
        const Engine::FloatAccessor alpha{[label] { return label ? label->Alpha() : 0.0f; }, [label](float a) {
                                              if (label)
                                                  label->SetAlpha(a);
                                          }};
        const float rise = Engine::Random::Range(MinRise, MaxRise);
        tweens.NewSequence()
            .SetTarget(*label)
            .Append(tweens.Scale(transform, 1.0f, PopTime).From(glm::vec3(0.0f)))
            .Join(tweens.LocalMove(transform, glm::vec3(tilt, rise, 0.0f), PopTime).SetRelative())
            .Join(tweens.Fade(*label, alpha, 1.0f, FadeInTime).From(0.0f))
            .AppendInterval(HoldTime)
            .Append(tweens.Fade(*label, alpha, 0.0f, FadeOutTime));
    }
}
