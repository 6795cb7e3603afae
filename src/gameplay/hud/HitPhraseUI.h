// The phrase that pops up over the player: one per kill of a streak, or "get bigger" when
// the player's strike meets a bigger unit. A screen extension of the gameplay screen.
// Authored fields: "_getBigger" (Text), "_phraseForEachStreak" (Text list, entry k-1 for kill k).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "gameplay/unit/HitPhraseView.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class HitPhraseUI final : public UICoreECS::AUIEntity, public IHitPhrase
    {
    public:
        static constexpr float MaxTilt = 30.0f;       // degrees either way, also the sideways drift
        static constexpr float MinRise = 180.0f;      // canvas units the phrase drifts up
        static constexpr float MaxRise = 260.0f;
        static constexpr float PopTime = 0.2f;        // grow and drift
        static constexpr float FadeInTime = 0.15f;
        static constexpr float HoldTime = 0.1f;
        static constexpr float FadeOutTime = 0.25f;
        static constexpr float StackGap = 12.0f;      // canvas units between stacked phrases

        Engine::Ptr<Engine::Text> _getBigger;
        std::vector<Engine::Ptr<Engine::Text>> _phraseForEachStreak;

        // Puts HitPhraseView on the screen's entity.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Pops the phrase for `streak` up where `position` is seen by the main camera (on any
        // window: the screen is this object's rectangle when it has one), tilted
        // and drifting by a random amount; a pop-up of the same phrase still running is
        // finished first. Other phrases still showing are not covered: the new one rises to
        // above them instead.
        // @warning Nothing shows without a main camera or without the phrase's label.
        void Hitted(const glm::vec3& position, int streak) override;
        // Below 1 the "get bigger" phrase; else entry min(streak - 1, last); null for an empty list.
        [[nodiscard]] Engine::Ptr<Engine::Text> GetPhrase(int streak) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_getBigger", _getBigger);
            v.Field("_phraseForEachStreak", _phraseForEachStreak);
        }
        [[nodiscard]] const char* TypeName() const override { return "HitPhraseUI"; }

    private:
        // Where a phrase's pop-up ends (its risen position), for as long as it is showing.
        struct Shown
        {
            Engine::Ptr<Engine::Text> Label;
            glm::vec3 End{0.0f};
            float Tilt = 0.0f;
        };

        // The screen in the units of the phrases' parent (its rectangle when it has one, as
        // the gameplay screen authors it to span the screen; the screen's pixels otherwise).
        [[nodiscard]] glm::vec2 LayoutSize() const;
        // How far `label`, ending its rise at `end` turned by `tilt`, must start higher to clear
        // every other phrase still showing.
        float StackedLift(const Engine::Text& label, glm::vec3 end, float tilt);
        void Remember(const Engine::Ptr<Engine::Text>& label, const glm::vec3& end, float tilt);
        // The upright box around the phrase at full size turned by `tilt` degrees.
        [[nodiscard]] static glm::vec2 BoundsOf(const Engine::Text& label, float tilt);

        std::vector<Shown> _shown;  // at most one entry per phrase
    };
}
