// Component state: enabled flag and delivery of the enable and disable hooks.
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/SceneChanges.h"

namespace Engine
{
    Transform& Component::GetTransform() const { return _owner->GetTransform(); }

    void Component::SetFrameStepped(bool stepped)
    {
        if (stepped == _frameSteps)
            return;
        _frameSteps = stepped;
        // A component already on an object (and still in its list) moves its tree's count.
        if (_owner && IsAlive())
            _owner->CountOwnStepped(stepped ? 1 : -1);
    }

    void Component::SetEnabled(bool enabled)
    {
        if (_enabled == enabled)
            return;
        _enabled = enabled;
        if (enabled)
            SceneChanges::Note();
        HookScope scope;
        SyncEnabled();
    }

    bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

    void Component::SyncEnabled()
    {
        const bool wanted = _created && IsAlive() && IsActiveAndEnabled();
        if (wanted == _enableDelivered)
            return;
        // Recorded before the hook: a hook that flips the state again sees it delivered.
        _enableDelivered = wanted;
        if (wanted)
            OnEnable();
        else
            OnDisable();
    }
}
