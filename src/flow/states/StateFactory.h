// Entering a game state: a new entity with the state, GameState and the one-frame StateEnter.
#pragma once

#include <type_traits>

#include "ecs/World.h"
#include "engine/core/Trace.h"
#include "flow/states/GameStates.h"

namespace Modules::EventGroup
{
    // Creates state entities and limits them to the listed tags: the concept guards both
    // templates, and CreateState hands its tag to StateName for the trace. The previous state's
    // entity is not removed here but by StateCleanupSystem.
    template <typename T>
    concept GameStateComponent =
        std::is_same_v<T, NextLevelState> || std::is_same_v<T, GamePlayState> ||
        std::is_same_v<T, RoundCompletedState> || std::is_same_v<T, RoundFailedState> ||
        std::is_same_v<T, RestartRoundState>;

    template <GameStateComponent T>
    constexpr const char* StateName()
    {
        // A tag added to the concept needs its own branch, or the final else would report it as
        // RestartRoundState.
        if constexpr (std::is_same_v<T, NextLevelState>)
            return "NextLevelState";
        else if constexpr (std::is_same_v<T, GamePlayState>)
            return "GamePlayState";
        else if constexpr (std::is_same_v<T, RoundCompletedState>)
            return "RoundCompletedState";
        else if constexpr (std::is_same_v<T, RoundFailedState>)
            return "RoundFailedState";
        else
            return "RestartRoundState";
    }

    struct StateFactory
    {
        template <GameStateComponent T>
        static Ecs::Entity CreateState(Ecs::World& world)
        {
            Ecs::Entity entity = world.NewEntity();
            entity.Get<T>();
            entity.Get<GameState>();
            // StateEnter triggers the entry handlers and makes StateCleanupSystem destroy the
            // older states while sparing this one.
            entity.Get<StateEnter>();
            Engine::Trace::Event("state_entered", {{"state", StateName<T>()}});
            return entity;
        }
    };
}
