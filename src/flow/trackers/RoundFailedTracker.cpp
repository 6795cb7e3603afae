// Failure when the player is gone.
#include "flow/trackers/RoundFailedTracker.h"

#include "engine/core/Haptics.h"
#include "flow/states/StateFactory.h"
#include "utils/vibro/Haptic.h"

namespace Modules::Vardok
{
    // Enters RoundFailedState in the first frame that finds a played round without a Player
    // entity; unlike completion, failure has no grace period.
    void RoundFailedTracker::Run()
    {
        if (_gameplay->IsEmpty() || !_player->IsEmpty())
            return;
        EventGroup::StateFactory::CreateState<EventGroup::RoundFailedState>(*_world);
        VibroService::PlayHaptic(Engine::HapticKind::Failure);
    }
}
