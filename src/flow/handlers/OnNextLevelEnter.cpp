// Level request, reward reset, hidden main layer and a UI refresh on entry.
#include "flow/handlers/OnNextLevelEnter.h"

#include "flow/handlers/MissingWallets.h"
#include "flow/handlers/ScreenRequest.h"
#include "levels/progress/ProgressionInfo.h"
#include "ui/core/ScreenComponents.h"

namespace Modules::Vardok::EventHandlers
{
    void OnNextLevelEnter::Run()
    {
        if (!_levelSpawned->IsEmpty() && !_nextLevel->IsEmpty())
            ShowMainScreen(*_world, UI::MainScreens::TTS);

        if (_signal->IsEmpty())
            return;
        // Only a completed round advances the number: a restart or a failure asks for it again.
        _world->NewEntity().Get<LevelSpawner::SpawnLevelSignal>().LevelID = PlayerLevel::ProgressionInfo::CurrentLevel;
        if (_wallets)
            _wallets->ClearReward();
        else
            LogMissingWallets("OnNextLevelEnter", "clearing the round reward");
        HideMainScreens(*_world);
        _world->NewEntity().Get<UICoreECS::UIUpdate>();
    }
}
