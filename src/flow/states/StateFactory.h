// Entering a game state: a new entity with the state, GameState and the one-frame StateEnter.
#pragma once

#include <type_traits>

#include "ecs/World.h"
#include "flow/states/GameStates.h"

namespace Modules::EventGroup
{
    template <typename T>
    concept GameStateComponent =
        std::is_same_v<T, NextLevelState> || std::is_same_v<T, GamePlayState> ||
        std::is_same_v<T, RoundCompletedState> || std::is_same_v<T, RoundFailedState> ||
        std::is_same_v<T, RestartRoundState>;

    struct StateFactory
    {
        template <GameStateComponent T>
        static Ecs::Entity CreateState(Ecs::World& world)
        {
            Ecs::Entity entity = world.NewEntity();
            entity.Get<T>();
            entity.Get<GameState>();
            entity.Get<StateEnter>();
            return entity;
        }
    };
}
