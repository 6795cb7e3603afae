// Authored state numbers to game states.
#include "ui/buttons/StateTransitionButton.h"

#include "flow/states/StateFactory.h"

namespace Modules::Vardok::UI::SceneComponents
{
    // Turns the button's authored number into a new game state in the world the button belongs to.
    // The enumerators share their names with the state types, hence the EventGroup qualifier on
    // the types.
    void StateTransitionButton::Do()
    {
        // Looked up on each click, since the world may have been destroyed while the button
        // remains.
        Ecs::World* world = _world.Get();
        if (!world)
            return;
        using EventGroup::StateFactory;
        // There is no default case, so an unlisted authored number falls through without effect;
        // 3, for example, creates RoundFailedState.
        switch (_state)
        {
        case States::NextLevelState:
            StateFactory::CreateState<EventGroup::NextLevelState>(*world);
            break;
        case States::GamePlayState:
            StateFactory::CreateState<EventGroup::GamePlayState>(*world);
            break;
        case States::RoundCompletedState:
            StateFactory::CreateState<EventGroup::RoundCompletedState>(*world);
            break;
        case States::RoundFailedState:
            StateFactory::CreateState<EventGroup::RoundFailedState>(*world);
            break;
        case States::RestartRoundState:
            StateFactory::CreateState<EventGroup::RestartRoundState>(*world);
            break;
        }
    }
}
