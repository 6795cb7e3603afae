// "FeedbackConfig", "LevelUpBurstUI", "OnboardingHintUI".
#include "gameplay/feedback/FeedbackTypes.h"

#include "gameplay/feedback/FeedbackConfig.h"
#include "gameplay/hud/LevelUpBurstUI.h"
#include "gameplay/onboarding/OnboardingHintUI.h"

namespace Modules::Vardok
{
    // Binds three authored names to their C++ types in the registry it is given: the config goes
    // through RegisterConfig, the two UI classes through RegisterComponent.
    void RegisterFeedbackTypes(Engine::TypeRegistry& types)
    {
        types.RegisterConfig<Feedback::Data::FeedbackConfig>("FeedbackConfig");
        types.RegisterComponent<UI::SceneComponents::LevelUpBurstUI>("LevelUpBurstUI");
        types.RegisterComponent<Onboarding::SceneComponents::OnboardingHintUI>("OnboardingHintUI");
    }
}
