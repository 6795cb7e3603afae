// The animator lookup and the tap trigger.
#include "utils/behaviours/TapAnimTrigger.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Modules::Utils::SceneComponents
{
    // Settles which animator to use once, at creation, so a tap only has to set the trigger; an
    // assigned animator is kept and no search is made.
    void TapAnimTrigger::Created()
    {
        if (_animator)
            return;
        _animator = Engine::PtrOf(Owner().GetComponentInChildren<Engine::Animator>());
        // Logged even when the search found an animator, since the field was left unset.
        Engine::Log::Warning("Animator not set (TapAnimTrigger on '" + Owner().Name() + "')");
    }

    void TapAnimTrigger::OnPointerDown(const Engine::PointerEventData&)
    {
        if (_animator)
            _animator->SetTrigger(_triggerKey);
    }
}
