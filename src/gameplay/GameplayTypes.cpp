// The gameplay module's registrations, gathered.
#include "gameplay/GameplayTypes.h"

#include "gameplay/CombatTypes.h"
#include "gameplay/crowd/CrowdTypes.h"
#include "gameplay/enemy/EnemyTypes.h"
#include "gameplay/feedback/FeedbackTypes.h"
#include "gameplay/hud/bar/HudBarTypes.h"
#include "gameplay/player/PlayerTypes.h"

namespace Modules::Vardok
{
    // Hands one registry to each gameplay area's registration function in turn, so a caller makes
    // a single call. A new area joins by adding its include and its call here.
    void RegisterGameplayTypes(Engine::TypeRegistry& types)
    {
        RegisterCombatTypes(types);
        RegisterCrowdTypes(types);
        RegisterPlayerTypes(types);
        RegisterEnemyTypes(types);
        RegisterHudBarTypes(types);
        RegisterFeedbackTypes(types);
    }
}
