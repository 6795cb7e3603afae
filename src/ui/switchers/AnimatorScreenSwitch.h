// Plays a show or hide animation state on an animator, waits for it, leaves the final pose
// and passes on. With _hideAnim off, hiding passes straight on and leaves the animator alone.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/switchers/TimedScreenSwitcher.h"

namespace UICoreECS
{
    class AnimatorScreenSwitch final : public TimedScreenSwitcher
    {
    public:
        Engine::Ptr<Engine::Animator> _anim;
        std::string _showAnimKeyword;
        std::string _hideAnimKeyword;
        float _animTime = 0.0f;
        float _hideTime = 0.0f;
        bool _hideAnim = false;

        void Hide(int current) override;
        // Also switches the animator off.
        void StopChain() override;

        void Fields(Engine::FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "AnimatorScreenSwitch"; }

    protected:
        // AnimRoutine.
        Engine::Routine Step(bool show) override;
        void Complete(bool show) override;

    private:
        [[nodiscard]] const std::string& Keyword(bool show) const { return show ? _showAnimKeyword : _hideAnimKeyword; }
    };
}
