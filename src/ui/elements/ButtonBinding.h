// Finds the button a screen extension listens to: the authored one, else one on its own object.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace UICoreECS
{
    // Adds `onClick` to the button's click listeners for as long as `owner` lives. Without a
    // button a warning names the object and the field, and nothing is bound.
    template <typename Fn>
    void BindClick(Engine::Component& owner, Engine::Ptr<Engine::Button>& button, Fn onClick)
    {
        if (!button)
            button = Engine::PtrOf(owner.Owner().GetComponent<Engine::Button>());
        if (!button)
        {
            Engine::Log::Warning(std::string("<color=teal>UICore:</color> ") + owner.TypeName() + " on " +
                                 owner.Owner().Name() + " has no _button and no Button on its object; it never fires");
            return;
        }
        button->OnClick.Add(owner, std::move(onClick));
    }
}
