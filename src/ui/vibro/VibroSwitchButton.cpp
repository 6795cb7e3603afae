// Toggle, view swap and the 1.1x press pulse.
#include "ui/vibro/VibroSwitchButton.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "root/container/MonoContainer.h"

namespace Modules::VibroService
{
    // Prepares a vibration toggle and answers its presses. Setup takes the settings object from
    // the application container or makes one, so the press handler can use it without a null
    // check. A press flips and saves the setting first and refreshes the views after, because the
    // views are drawn from the shared flag.
    void VibroSwitchButton::Created()
    {
        using Root::ContainerComponentModel::AppContainer;
        if (AppContainer* container = AppContainer::Instance())
            (void)container->SafeGetComponent(_playerSettings);
        if (!_playerSettings)
        {
            Engine::Log::Warning("VibroSwitchButton on " + Owner().Name() +
                                 ": no VibroSettings in the application container; using settings of its own");
            _playerSettings = std::make_shared<VibroSettings>();
        }
        UpdateView();
    }

    void VibroSwitchButton::UpdateView()
    {
        // The flag is static, not part of this button's settings object; exactly one of the two
        // views is active for either value.
        const bool on = VibroSettings::VibroEnabled;
        if (Engine::GameObject* view = _activeView.Get())
            view->SetActive(on);
        if (Engine::GameObject* view = _inActiveView.Get())
            view->SetActive(!on);
    }

    void VibroSwitchButton::OnPointerDown(const Engine::PointerEventData&)
    {
        _playerSettings->SetVibro(!VibroSettings::VibroEnabled);
        _playerSettings->Save();
        UpdateView();
        Engine::Transform& transform = GetTransform();
        Engine::Tweens& tweens = Engine::Tweens::Current();
        // Ends a pulse still running from an earlier press, so that two scale tweens don't drive
        // the same transform.
        tweens.Kill(transform);
        // On real time, so that it also pulses on the pause panel.
        tweens.Scale(transform, 1.0f, 0.2f).From(glm::vec3(1.1f)).SetUpdate(true);
    }
}
