// The hand's loop.
#include "gameplay/onboarding/OnboardingHintUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

namespace Modules::Vardok::Onboarding::SceneComponents
{
    // Loops a hand along a horizontal drag while its root object is active. Init records the
    // hand's resting position, SetVisible starts the clock, and Update derives each position from
    // the elapsed time, so no error builds up between frames.
    void OnboardingHintUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<OnboardingHintView>(screen).View = Engine::PtrOf(this);
        if (_hand)
            _handHome = _hand->AnchoredPosition();
        if (_root)
            _root->SetActive(false);
    }

    void OnboardingHintUI::SetVisible(bool visible)
    {
        // Repeated calls with the same state leave _shownAt alone, so the loop runs on instead of
        // restarting.
        if (!_root || _root->ActiveSelf() == visible)
            return;
        _root->SetActive(visible);
        _shownAt = Engine::Clock::Current().Time();
    }

    void OnboardingHintUI::Update()
    {
        if (!Visible() || !_hand || _period <= 0.0f)
            return;
        const float t = std::fmod(Engine::Clock::Current().Time() - _shownAt, _period) / _period;
        // 0..0.6 drag out (eased), 0.6..0.75 hold, 0.75..1 lifted and back home.
        const float out = std::min(t / 0.6f, 1.0f);
        // Fast start, slow end: at t = 0.3, out is 0.5 and eased is 0.75, which is 240 of 320
        // units.
        const float eased = 1.0f - (1.0f - out) * (1.0f - out);
        const bool lifted = t >= 0.75f;
        const float along = lifted ? 1.0f - (t - 0.75f) / 0.25f : eased;
        _hand->SetAnchoredPosition(_handHome + glm::vec2(_dragDistance * along, 0.0f));
        _hand->GetTransform().LocalScale = glm::vec3(lifted ? 1.15f : 1.0f);
    }
}
