// The "LEVEL UP!" burst of the gameplay screen: the label pops in over the player's head,
// holds and fades. A screen extension; authored fields: "_label" (Text, kept at alpha 0
// between bursts), "_popTime", "_holdTime", "_fadeTime" (seconds).
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class LevelUpBurstUI final : public UICoreECS::AUIEntity
    {
    public:
        Engine::Ptr<Engine::Text> _label;
        float _popTime = 0.25f;
        float _holdTime = 0.45f;
        float _fadeTime = 0.35f;

        // Puts LevelUpBurstView on the screen's entity and hides the label.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Restarts the burst (a burst under way is cut short).
        void Burst();
        // True from Burst until the label has faded out.
        [[nodiscard]] bool Bursting() const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_label", _label);
            v.Field("_popTime", _popTime);
            v.Field("_holdTime", _holdTime);
            v.Field("_fadeTime", _fadeTime);
        }
        [[nodiscard]] const char* TypeName() const override { return "LevelUpBurstUI"; }
    };

    // On the entity of the screen that carries the burst.
    struct LevelUpBurstView
    {
        Engine::Ptr<LevelUpBurstUI> View;
    };
}
