// Game-state components: the current state is one entity with GameState and one state tag.
#pragma once

namespace Modules::EventGroup
{
    struct GameState
    {
    };
    // Present only in the frame the state was entered (removed by the end-frame group).
    struct StateEnter
    {
    };
    struct NextLevelState
    {
    };
    struct GamePlayState
    {
    };
    struct RoundCompletedState
    {
    };
    struct RoundFailedState
    {
    };
    // Lasts one frame: its entry handler enters NextLevelState and destroys it.
    struct RestartRoundState
    {
    };
}
