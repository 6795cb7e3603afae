// View swap, the 1.1x press pulse and the warning of a toggle without the container's settings.
#include "ui/buttons/SettingSwitchButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "root/container/TypeName.h"

namespace Modules::Vardok::UI::SceneComponents
{
    void SwitchButtonBase::UpdateView()
    {
        const bool on = IsOn();
        if (Engine::GameObject* view = _activeView.Get())
            view->SetActive(on);
        if (Engine::GameObject* view = _inActiveView.Get())
            view->SetActive(!on);
    }

    void SwitchButtonBase::Pulse()
    {
        Engine::Transform& transform = GetTransform();
        Engine::Tweens& tweens = Engine::Tweens::Current();
        tweens.Kill(transform);
        // On real time, so that it also pulses on the pause panel.
        tweens.Scale(transform, 1.0f, 0.2f).From(glm::vec3(1.1f)).SetUpdate(true);
    }

    void SwitchButtonBase::WarnOwnSettings(std::type_index settings)
    {
        const std::string full = Root::ContainerComponentModel::FullTypeName(settings);
        const std::string name = full.substr(full.rfind('.') + 1);
        Engine::Log::Warning(std::string(TypeName()) + " on " + Owner().Name() + ": no " + name +
                             " in the application container; using settings of its own");
    }
}
