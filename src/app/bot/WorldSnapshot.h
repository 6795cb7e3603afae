// What the bot sees between two frames: the game state, the player, everything that can be
// destroyed, the joystick's centre and the end-panel buttons on screen. Read-only: taking a
// snapshot changes nothing in the world or the scenes.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "ecs/Ecs.h"

namespace App::Bot
{
    enum class GamePhase
    {
        None,       // no game world (start-up scene, loading)
        NextLevel,  // the level is loading or the start screen waits for a touch
        Playing,
        Completed,
        Failed
    };

    enum class ThingKind
    {
        Prop,
        Crowd,
        Enemy
    };

    struct Thing
    {
        Ecs::Entity Entity;
        ThingKind Kind = ThingKind::Prop;
        glm::vec3 Position{0.0f};
        glm::vec3 Forward{0.0f, 0.0f, 1.0f};
        float Radius = 0.5f;  // half the footprint on the ground
        int Level = 0;
        float ZoneReach = 0.0f;  // enemies: how far ahead their attack zone ends
        bool InPlayerZone = false;
    };

    struct PlayerView
    {
        Ecs::Entity Entity;
        glm::vec3 Position{0.0f};
        glm::vec3 Forward{0.0f, 0.0f, 1.0f};
        int Level = 0;
        float Scale = 1.0f;
        bool Busy = false;  // striking: the stick does not move it
    };

    struct ScreenButton
    {
        glm::vec2 Centre{0.0f};  // screen pixels
        bool StartsPlay = false; // the tap-to-start area rather than an end-panel button
    };

    struct WorldSnapshot
    {
        GamePhase Phase = GamePhase::None;
        std::optional<PlayerView> Player;
        std::vector<Thing> Things;
        // The joystick's centre and output as of the last frame.
        std::optional<glm::vec2> StickCentre;
        glm::vec2 StickInput{0.0f};
        std::vector<ScreenButton> Buttons;

        // Reads the first running game world and the loaded scenes.
        [[nodiscard]] static WorldSnapshot Take();
    };
}
