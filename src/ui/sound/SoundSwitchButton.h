// The on-screen sound toggle: a press flips the stored switch, swaps the on and off graphics
// and pulses the button's scale (in real time, so that it also pulses on the pause panel).
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerHandler.h"
#include "utils/sound/SoundSettings.h"

namespace Modules::SoundService
{
    class SoundSwitchButton final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        Engine::Ptr<Engine::GameObject> _activeView;
        Engine::Ptr<Engine::GameObject> _inActiveView;
        std::shared_ptr<SoundSettings> _playerSettings;

        // Resolves the settings from the application container, then UpdateView. Without a
        // container binding a warning is logged and the button keeps settings of its own.
        void Created() override;
        // Another button (the title's or the pause panel's) may have flipped the switch.
        void OnEnable() override { UpdateView(); }
        void OnPointerDown(const Engine::PointerEventData& data) override;
        // The active graphics while sound is on, the inactive ones while off.
        void UpdateView();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_activeView", _activeView);
            v.Field("_inActiveView", _inActiveView);
        }
        [[nodiscard]] const char* TypeName() const override { return "SoundSwitchButton"; }
    };
}
