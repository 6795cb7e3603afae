// Plays a sound ("_sound", "button" by default) when its element is pressed.
#pragma once

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "utils/sound/Sound.h"

namespace UICoreECS
{
    // Plays a named sound as soon as the pointer goes down on the element, without waiting for a
    // release, so a press that never becomes a click is heard too.
    class ButtonSound final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        // Authored data can replace this name through Fields.
        std::string _sound = "button";

        void OnPointerDown(const Engine::PointerEventData&) override { Modules::SoundService::PlaySound(_sound); }

        void Fields(Engine::FieldVisitor& v) { v.Field("_sound", _sound); }
        [[nodiscard]] const char* TypeName() const override { return "ButtonSound"; }
    };
}
