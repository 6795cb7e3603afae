// The on-screen haptics toggle: a press flips the stored switch, swaps the on and off
// graphics and pulses the button's scale (in real time).
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerHandler.h"
#include "utils/vibro/VibroSettings.h"

namespace Modules::VibroService
{
    class VibroSwitchButton final : public Engine::Component, public Engine::PointerHandler
    {
    public:
        Engine::Ptr<Engine::GameObject> _activeView;
        Engine::Ptr<Engine::GameObject> _inActiveView;
        std::shared_ptr<VibroSettings> _playerSettings;

        // Resolves the settings from the application container, then UpdateView. Without a
        // container binding a warning is logged and the button keeps settings of its own.
        void Created() override;
        // Another toggle (the title's or the pause panel's) may have flipped the switch.
        void OnEnable() override { UpdateView(); }
        void OnPointerDown(const Engine::PointerEventData& data) override;
        // The active graphics while haptics are on, the inactive ones while off.
        void UpdateView();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_activeView", _activeView);
            v.Field("_inActiveView", _inActiveView);
        }
        [[nodiscard]] const char* TypeName() const override { return "VibroSwitchButton"; }
    };
}
