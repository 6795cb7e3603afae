// An on-screen toggle over one of the player's stored switches (sound, vibration): a press
// flips the switch, swaps the on and off graphics and pulses the button's scale (in real time,
// so that it also pulses on the pause panel). The settings come from the application container.
#pragma once

#include <memory>
#include <typeindex>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerHandler.h"
#include "root/container/MonoContainer.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // The parts that do not depend on the settings' type.
    class SwitchButtonBase : public Engine::Component, public Engine::PointerHandler
    {
    public:
        Engine::Ptr<Engine::GameObject> _activeView;
        Engine::Ptr<Engine::GameObject> _inActiveView;

        // Another toggle (the title's or the pause panel's) may have flipped the switch.
        void OnEnable() override { UpdateView(); }
        // The active graphics while the switch is on, the inactive ones while off.
        void UpdateView();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_activeView", _activeView);
            v.Field("_inActiveView", _inActiveView);
        }

    protected:
        [[nodiscard]] virtual bool IsOn() const = 0;
        void Pulse();
        void WarnOwnSettings(std::type_index settings);
    };

    template <typename Settings>
    class SettingSwitchButton : public SwitchButtonBase
    {
    public:
        std::shared_ptr<Settings> _playerSettings;

        // Resolves the settings from the application container, then UpdateView. Without a
        // container binding a warning is logged and the button keeps settings of its own.
        void Created() override
        {
            using Root::ContainerComponentModel::AppContainer;
            if (AppContainer* container = AppContainer::Instance())
                (void)container->SafeGetComponent(_playerSettings);
            if (!_playerSettings)
            {
                WarnOwnSettings(typeid(Settings));
                _playerSettings = std::make_shared<Settings>();
            }
            UpdateView();
        }
        void OnPointerDown(const Engine::PointerEventData&) override
        {
            Flip(*_playerSettings);
            UpdateView();
            Pulse();
        }

    protected:
        // Flips and saves the switch.
        virtual void Flip(Settings& settings) = 0;
    };
}
