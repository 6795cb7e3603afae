// Shows by activating an object and hides by deactivating it, at once.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "ui/switchers/AScreenSwitcher.h"

namespace UICoreECS
{
    // Sets the object's active state and passes on within the same call, so it needs no lock and
    // has nothing for StopChain to abandon.
    class ActiveSwitcher final : public AScreenSwitcher
    {
    public:
        Engine::Ptr<Engine::GameObject> _screen;

        void Show(int current) override
        {
            // An empty reference skips only the activation; the chain still moves on to the next
            // switcher.
            if (Engine::GameObject* screen = _screen.Get())
                screen->SetActive(true);
            ShowNext(current);
        }
        void Hide(int current) override
        {
            if (Engine::GameObject* screen = _screen.Get())
                screen->SetActive(false);
            HideNext(current);
        }

        void Fields(Engine::FieldVisitor& v) { v.Field("_screen", _screen); }
        [[nodiscard]] const char* TypeName() const override { return "ActiveSwitcher"; }
    };
}
