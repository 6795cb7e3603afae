// The hit phrase pop-up.
#include "gameplay/hud/HitPhraseUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Shows a phrase label over a world position, animated by a tween sequence. Init publishes
    // this object through HitPhraseView, and Hitted is then called through it. Hitted picks the
    // label, projects the position into layout units, lifts the path clear of phrases still
    // tweening and records where it will end. That record, kept in _shown, is what later pop-ups
    // are stacked against.
    void HitPhraseUI::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<HitPhraseView>(screen).View = Engine::PtrOf(this);
    }

    Engine::Ptr<Engine::Text> HitPhraseUI::GetPhrase(int streak) const
    {
        if (streak < 1)
            return _getBigger;
        // Must come before the subtraction below, which would wrap round to a huge index on an
        // empty list.
        if (_phraseForEachStreak.empty())
            return nullptr;
        const std::size_t last = _phraseForEachStreak.size() - 1;
        // With three phrases, streak 2 gives index 1 and streak 5 stays at index 2.
        return _phraseForEachStreak[std::min(static_cast<std::size_t>(streak - 1), last)];
    }

    void HitPhraseUI::Hitted(const glm::vec3& position, int streak)
    {
        const Engine::Camera* camera = Engine::Camera::Main();
        const Engine::Ptr<Engine::Text> label = GetPhrase(streak);
        if (!camera || !label)
            return;
        Engine::Tweens& tweens = Engine::Tweens::Current();
        // The previous pop-up of this label ends first, so that what it writes at its end
        // (its risen position) does not become the start of the new one.
        tweens.Kill(*label, true);

        const glm::vec3 viewport = camera->WorldToViewportPoint(position);
        const float tilt = Engine::Random::Range(-MaxTilt, MaxTilt);
        const float rise = Engine::Random::Range(MinRise, MaxRise);
        const glm::vec2 layout = LayoutSize();
        // Viewport coordinates run from 0 to 1, while local positions are measured from the
        // centre. At x 0.75 in a layout 1000 wide the label starts at 250.
        glm::vec3 start((viewport.x - 0.5f) * layout.x, (viewport.y - 0.5f) * layout.y, 0.0f);
        // Overlap is tested at the risen end, but the lift is added to the start, so the whole
        // path moves up and the drift keeps its length.
        start.y += StackedLift(*label, start + glm::vec3(tilt, rise, 0.0f), tilt);
        // Uses the lifted start, so the next phrase stacks on the place really reached.
        Remember(label, start + glm::vec3(tilt, rise, 0.0f), tilt);

        Engine::Transform& transform = label->GetTransform();
        transform.LocalPosition = start;
        transform.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, tilt));
        // The accessors hold the label's handle and test it, as they run on later frames when the
        // label may be gone.
        const Engine::FloatAccessor alpha{[label] { return label ? label->Alpha() : 0.0f; }, [label](float a) {
                                              if (label)
                                                  label->SetAlpha(a);
                                          }};
        // Pop, drift and fade-in start together, then come the hold and the fade-out: 0.2 + 0.1 +
        // 0.25 = 0.55 seconds. The label is set as target so that Kill and IsTweening can find the
        // sequence by it.
        tweens.NewSequence()
            .SetTarget(*label)
            .Append(tweens.Scale(transform, 1.0f, PopTime).From(glm::vec3(0.0f)))
            .Join(tweens.LocalMove(transform, glm::vec3(tilt, rise, 0.0f), PopTime).SetRelative())
            .Join(tweens.Fade(*label, alpha, 1.0f, FadeInTime).From(0.0f))
            .AppendInterval(HoldTime)
            .Append(tweens.Fade(*label, alpha, 0.0f, FadeOutTime));
    }

    glm::vec2 HitPhraseUI::LayoutSize() const
    {
        // The phrases' parent spans the screen: in its units the screen is its rectangle,
        // which differs from the screen's pixels once the canvas is scaled to the window.
        if (const auto* rect = Owner().GetComponent<Engine::RectTransform>())
        {
            const glm::vec2 size = rect->Size();
            if (size.x > 0.0f && size.y > 0.0f)
                return size;
        }
        const Engine::Screen& screen = Engine::Screen::Current();
        return {static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
    }

    float HitPhraseUI::StackedLift(const Engine::Text& label, glm::vec3 end, float tilt)
    {
        const float base = end.y;
        const glm::vec2 size = BoundsOf(label, tilt);
        // Lowest first, so that one pass climbs over every phrase in the way.
        std::sort(_shown.begin(), _shown.end(), [](const Shown& a, const Shown& b) { return a.End.y < b.End.y; });
        for (const Shown& other : _shown)
        {
            const Engine::Text* text = other.Label.Get();
            // Entries are not removed when a phrase ends, so a label that is no longer tweening is
            // passed over here.
            if (!text || text == &label || !Engine::Tweens::Current().IsTweening(*text))
                continue;
            const glm::vec2 otherSize = BoundsOf(*text, other.Tilt);
            const bool besides = std::abs(end.x - other.End.x) >= (size.x + otherSize.x) * 0.5f;
            const float clear = (size.y + otherSize.y) * 0.5f + StackGap;
            // Two boxes 40 high need 40 + 12 = 52 between centres. If the other ends at 200 and
            // this one at 210, it moves to 252, a lift of 42.
            if (!besides && std::abs(end.y - other.End.y) < clear)
                end.y = other.End.y + clear;
        }
        return end.y - base;
    }

    void HitPhraseUI::Remember(const Engine::Ptr<Engine::Text>& label, const glm::vec3& end, float tilt)
    {
        // Overwriting the label's own entry keeps the list from growing with every pop-up.
        for (Shown& shown : _shown)
            if (shown.Label.Get() == label.Get())
            {
                shown.End = end;
                shown.Tilt = tilt;
                return;
            }
        _shown.push_back({label, end, tilt});
    }

    glm::vec2 HitPhraseUI::BoundsOf(const Engine::Text& label, float tilt)
    {
        const auto* rect = label.Owner().GetComponent<Engine::RectTransform>();
        if (!rect)
            return glm::vec2(0.0f);
        // The phrase at full size, turned by its tilt: the upright box around it.
        const glm::vec2 size = rect->Size();
        // Absolute values make left and right tilts give the same box. A 200 by 50 label at 30
        // degrees needs about 198 by 143.
        const float c = std::abs(std::cos(glm::radians(tilt)));
        const float s = std::abs(std::sin(glm::radians(tilt)));
        return {size.x * c + size.y * s, size.x * s + size.y * c};
    }
}
