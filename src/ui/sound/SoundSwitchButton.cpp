// Toggle, view swap and the 1.1x press pulse.
#include "ui/sound/SoundSwitchButton.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "root/container/MonoContainer.h"

namespace Modules::SoundService
{
    // Flips the stored sound switch on a press, then shows the matching view and pulses the
    // button. Created must run first, because it supplies the settings object that OnPointerDown
    // uses without a check.
    void SoundSwitchButton::Created()
    {
        using Root::ContainerComponentModel::AppContainer;
        if (AppContainer* container = AppContainer::Instance())
            (void)container->SafeGetComponent(_playerSettings);
        if (!_playerSettings)
        {
            Engine::Log::Warning("SoundSwitchButton on " + Owner().Name() +
                                 ": no SoundSettings in the application container; using settings of its own");
            _playerSettings = std::make_shared<SoundSettings>();
        }
        UpdateView();
    }

    void SoundSwitchButton::UpdateView()
    {
        // Read from the shared static switch, so the views follow the current setting whichever
        // settings object this button holds.
        const bool on = SoundSettings::SoundEnabled;
        if (Engine::GameObject* view = _activeView.Get())
            view->SetActive(on);
        if (Engine::GameObject* view = _inActiveView.Get())
            view->SetActive(!on);
    }

    void SoundSwitchButton::OnPointerDown(const Engine::PointerEventData&)
    {
        _playerSettings->SetSound(!SoundSettings::SoundEnabled);
        UpdateView();
        Engine::Transform& transform = GetTransform();
        Engine::Tweens& tweens = Engine::Tweens::Current();
        // Ends a pulse still running from an earlier press, so two tweens do not drive the same
        // scale. Each pulse then starts at 1.1 and returns to 1.0.
        tweens.Kill(transform);
        tweens.Scale(transform, 1.0f, 0.2f).From(glm::vec3(1.1f)).SetUpdate(true);
    }
}
