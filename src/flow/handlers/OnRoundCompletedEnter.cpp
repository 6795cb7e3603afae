// Completion: screen, reward, level number.
#include "flow/handlers/OnRoundCompletedEnter.h"

#include "flow/handlers/MissingWallets.h"
#include "flow/handlers/ScreenRequest.h"
#include "levels/progress/ProgressionInfo.h"

namespace Modules::Vardok::EventHandlers
{
    // On entry into RoundCompletedState, requests the screen, pays out the wallet and advances the
    // level number.
    void OnRoundCompletedEnter::Run()
    {
        if (_signal->IsEmpty())
            return;
        ShowMainScreen(*_world, UI::MainScreens::RoundCompleted);
        if (_wallets)
            _wallets->TransitRewardToPlayer();
        else
            LogMissingWallets("OnRoundCompletedEnter", "paying the round reward");
        // Reached even without wallets, so a missing facade costs the reward but not the progress.
        ++PlayerLevel::ProgressionInfo::CurrentLevel;
        PlayerLevel::ProgressionInfo::Save();
    }
}
