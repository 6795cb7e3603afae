// The first-play hint of the gameplay screen: a hand that drags across the screen and lets
// go, with the words of the gesture. A screen extension; authored fields: "_root" (the
// object shown while the hint is up), "_hand" (RectTransform moved along the drag),
// "_dragDistance" (canvas units), "_period" (seconds of one drag and release, game time:
// the hand stops while the game is paused).
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Vardok::Onboarding::SceneComponents
{
    class OnboardingHintUI final : public UICoreECS::AUIEntity
    {
    public:
        Engine::Ptr<Engine::GameObject> _root;
        Engine::Ptr<Engine::RectTransform> _hand;
        float _dragDistance = 320.0f;
        float _period = 1.6f;

        // Puts OnboardingHintView on the screen's entity and hides the hint.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        void SetVisible(bool visible);
        [[nodiscard]] bool Visible() const { return _root && _root->ActiveSelf(); }
        // Moves the hand: drag out over 60% of the period, hold, lift (shrink) and come back.
        void Update() override;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_root", _root);
            v.Field("_hand", _hand);
            v.Field("_dragDistance", _dragDistance);
            v.Field("_period", _period);
        }
        [[nodiscard]] const char* TypeName() const override { return "OnboardingHintUI"; }

    private:
        glm::vec2 _handHome{0.0f};
        float _shownAt = 0.0f;
    };

    // On the entity of the screen that carries the hint.
    struct OnboardingHintView
    {
        Engine::Ptr<OnboardingHintUI> View;
    };
}
